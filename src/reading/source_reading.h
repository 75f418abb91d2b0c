#ifndef VELL_READING_SOURCE_READING_H_
#define VELL_READING_SOURCE_READING_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "area/area_grid.h"
#include "area/area_sink.h"
#include "city/city_record.h"
#include "city/city_sink.h"
#include "reading/reading_observer.h"
#include "runtime/console.h"
#include "runtime/map_source.h"

namespace vell {

// The state a reading keeps for its whole run: the two grid buffers and the working city
// record, reserved once at its start.
struct ReadingState {
  std::unique_ptr<AreaGrid> main_grid;
  std::unique_ptr<AreaGrid> sub_grid;
  std::unique_ptr<CityRecord> city_record;
};

// Reserves the state; a shortage of memory is the fatal error 203.
ReadingState ReserveReadingState();

// How a reading goes on after a mistake of the map source.
enum class Recovering : uint8_t {
  // The compile: a stop ends the reading (the Stop propagates), and a block left open
  // swallows what follows it, as the compile always has.
  kNo,
  // After a stop (the observer has been told), on at the next line whose command word is
  // a top-level command; the blocks are read as the compile reads them: for whoever must
  // see the blocks as the compile sees them (a merge of map sources).
  kAtCommands,
  // The check, which reads on as the designer meant, as a compiler recovers at the next
  // statement:
  // - a block left open ends before the command that follows it (a store block before a
  //   city command or DEFCITY, DEFSUBMAP, DEFMAP, HALT; a city block before DEFCITY,
  //   DEFSUBMAP, DEFMAP, also where a name line was due; a grid before DEFCITY, DEFSUBMAP,
  //   DEFMAP, HALT), and that line is read as the command it is;
  // - a command word one edit from a keyword of its place is read as that keyword;
  // - a byte order mark is read as blanks, and a blank line between blocks as if it were
  //   not there;
  // - after any other stop, on at the next top-level command (one edit away included).
  kAsMeant,
};

// Where a reading stands when a top-level line is about to begin a block: what a reading
// of its own needs to read on from there. Blocks are read independently once the reading
// knows where each begins, so the language server reads again only those that an edit
// touched.
struct BlockStart {
  SourceLine line;         // the top-level line, the first of the block
  SourceLine after_block;  // the last line of the last block that ended whole before it
                           // (number 0: none), where the source's end would be reported
};

// One reading of an open map source: its top-level commands and their blocks, in the
// order the source gives them. The compile, the check and the language server all read a
// map source with this, each with its own sinks, console and observer.
struct Reading {
  MapSource& source;
  Console& console;
  CitySink& cities;
  AreaSink& areas;
  ReadingObserver& observer;
  Recovering recovering = Recovering::kNo;
  // Told where each block begins, before the reading reads it; false ends the reading
  // there, the line unread (ReadingEnd::kStopped).
  std::function<bool(const BlockStart&)> at_block = nullptr;
  // For a reading of part of the map source: the block it begins with, as at_block told
  // of it in a reading of the whole. The source is open at that block's line
  // (MapSource::OpenTextAt). Null: the reading begins at the first line.
  const BlockStart* resume = nullptr;
};

// How a reading ended.
enum class ReadingEnd { kHalt, kMainArea, kEndOfSource, kStopped };

// Reads the map source from its first line. A compile's reading ends at "HALT" or after
// the main area, or throws the Stop of its first error; a recovering reading also ends at
// the end of the source after an error. Fatal errors (a failed read) and Ctrl-C always
// propagate.
ReadingEnd ReadMapSource(const Reading& reading, ReadingState& state);

// Reads the open map source as a check reads it (or as `recovering` says): the records go
// nowhere, the console shows nothing, and the reading goes on after every stop. `observer`
// hears everything.
ReadingEnd ReadQuietly(MapSource& source, ReadingObserver& observer,
                       Recovering recovering = Recovering::kAsMeant);
// The same over the bytes of a map source, as an editor or a file read whole holds them.
ReadingEnd ReadQuietly(std::string_view bytes, ReadingObserver& observer,
                       Recovering recovering = Recovering::kAsMeant);
// ReadQuietly, block by block: `at_block` and `resume` as in Reading.
ReadingEnd ReadQuietlyInBlocks(MapSource& source, ReadingObserver& observer,
                               std::function<bool(const BlockStart&)> at_block,
                               const BlockStart* resume,
                               Recovering recovering = Recovering::kAsMeant);

// The words that are commands at the top level of a map source.
bool IsTopLevelCommand(std::string_view command);

// The number of a "DEFCITY" or "DEFSUBMAP" line: its last word, 0 when that is no number.
int32_t BlockNumber(std::string_view line);

}  // namespace vell

#endif  // VELL_READING_SOURCE_READING_H_
