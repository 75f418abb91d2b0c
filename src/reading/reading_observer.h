#ifndef VELL_READING_READING_OBSERVER_H_
#define VELL_READING_READING_OBSERVER_H_

#include <cstdint>
#include <string_view>

#include "area/area_observer.h"
#include "city/city_observer.h"
#include "runtime/map_source.h"
#include "text/text.h"

namespace vell {

// The blocks of a map source.
enum class BlockKind : uint8_t { kCity, kSubArea, kMainArea };

// What a reading of the map source decides, told as it happens: the top-level commands,
// and (as a city and an area observer) what the blocks decide. The compile tells no one;
// the check and the language server listen. Every method does nothing unless overridden.
class ReadingObserver : public CityObserver, public AreaObserver {
 public:
  // A top-level line; `word` is where its command word stands.
  virtual void CommandRead(const SourceLine& /*line*/, std::string_view /*text*/, TextSpan /*word*/,
                           std::string_view /*command*/) {}
  // A block begins: city `number` (0 to 9), sub-area `number` (1 to 3), or the main area
  // (0). `number_word` is the word the number was read from (the line's last word).
  virtual void BlockOpened(BlockKind /*kind*/, int /*number*/, const SourceLine& /*line*/,
                           std::string_view /*text*/, TextSpan /*number_word*/) {}
  // The run stops on a block number out of range.
  virtual void InvalidBlockNumber(BlockKind /*kind*/, int32_t /*number*/,
                                  const SourceLine& /*line*/, std::string_view /*text*/,
                                  TextSpan /*number_word*/) {}
  // The run stops on a top-level word that is no command.
  virtual void UnknownCommand(const SourceLine& /*line*/, std::string_view /*text*/,
                              TextSpan /*word*/, std::string_view /*command*/) {}
  // The run stops: the map source ended after `last_line` where a command was due.
  virtual void EndedWithoutMainArea(const SourceLine& /*last_line*/) {}
  // "HALT" ends the run.
  virtual void Halted(const SourceLine& /*line*/) {}
  // The main area was stored; the run ends.
  virtual void MainAreaStored() {}
  // Only a check's reading tells this: the first line begins with a UTF-8 byte order mark,
  // which the compile takes as part of its command word; the check reads the line as if
  // the mark were blanks.
  virtual void ByteOrderMarkRead(const SourceLine& /*line*/) {}
};

}  // namespace vell

#endif  // VELL_READING_READING_OBSERVER_H_
