#ifndef VELL_CITY_CITY_OBSERVER_H_
#define VELL_CITY_CITY_OBSERVER_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "city/city_record.h"
#include "runtime/map_source.h"
#include "text/command_words.h"
#include "text/text.h"

namespace vell {

// What a command line of a city block is.
enum class CityCommand : uint8_t { kName, kStore, kBank, kBar, kEnddef, kUnknown };

// The text fields of a city record that a line fills.
enum class CityText : uint8_t { kCityName, kStoreName, kItemName, kBarName };

// What the city block compiler decides, told as it happens, for whoever wants to know
// (the check and the language server; a compile tells no one). Each event names the
// line of the map source it is about and its text as read (at most 255 bytes); spans are
// bytes of that text. Every method does nothing unless overridden.
class CityObserver {
 public:
  virtual ~CityObserver() = default;

  // A command line of the block, `word` its command word; `store` for kStore.
  virtual void CityCommandRead(const SourceLine& /*line*/, std::string_view /*text*/,
                               TextSpan /*word*/, CityCommand /*command*/, StoreKind /*store*/) {}
  // A text stored into `field` (of `capacity` characters; a longer one keeps its first
  // characters): `given` is the text as the line gives it, `span` where it stands.
  virtual void TextStored(const SourceLine& /*line*/, CityText /*field*/,
                          std::string_view /*given*/, size_t /*capacity*/, TextSpan /*span*/) {}
  // A line of a store block that is no item line and no ENDITEM: skipped.
  virtual void StoreLineSkipped(const SourceLine& /*line*/, std::string_view /*text*/,
                                TextSpan /*word*/) {}
  // The ENDITEM line that ends a store block, `word` its command word.
  virtual void StoreBlockEnded(const SourceLine& /*line*/, std::string_view /*text*/,
                               TextSpan /*word*/) {}
  // An item line of `store`, its slot as given (word 2, `slot_span`); `stored` is false
  // for a slot outside 1 to 9, whose line writes nothing. `words` is the line's word
  // count, `words_used` how many the store reads (5, or 6 with Value3).
  virtual void ItemRead(const SourceLine& /*line*/, std::string_view /*text*/, StoreKind /*store*/,
                        int16_t /*slot*/, TextSpan /*slot_span*/, bool /*stored*/, int /*words*/,
                        int /*words_used*/) {}
  // A value of the item line just read: Value1, 2 or 3 (`value`), from `word` at `span`
  // (empty when the line has no such word), read as `number` (nullopt for a word that is
  // no number, stored as 0) into an entry of `bits` bits.
  virtual void ValueStored(const SourceLine& /*line*/, int /*value*/, TextSpan /*span*/,
                           std::string_view /*word*/, std::optional<int32_t> /*number*/,
                           int /*bits*/) {}
  // ENDDEF: the record is stored (the sink has it; an observer learns only where).
  virtual void CityStored(const SourceLine& /*line*/) {}
  // The map source ended where a command was due (`in_store` false) or inside a store
  // block; the run stops.
  virtual void CityEndOfFile(bool /*in_store*/) {}

  // Only a check's reading, which reads on as the designer meant, tells these.
  // The command word at `word` is no keyword of `place` but one edit from `keyword`, and
  // the line is read as that keyword.
  virtual void KeywordMisspelt(const SourceLine& /*line*/, std::string_view /*text*/,
                               TextSpan /*word*/, CommandPlace /*place*/,
                               std::string_view /*keyword*/) {}
  // The open store block has no ENDITEM before `line`, a command of the city block or the
  // top level (`word` its command word): the block ends before it, as if ENDITEM stood
  // there. `city_too`: the line is DEFCITY, DEFSUBMAP or DEFMAP, which ends the city block
  // as well (CityBlockUnclosed follows).
  virtual void StoreBlockUnclosed(const SourceLine& /*line*/, std::string_view /*text*/,
                                  TextSpan /*word*/, bool /*city_too*/) {}
  // The open city block has no ENDDEF before `line`, a DEFCITY, DEFSUBMAP or DEFMAP: the
  // block ends before it, as if ENDDEF stood there, and the reading reads the line next.
  virtual void CityBlockUnclosed(const SourceLine& /*line*/, std::string_view /*text*/,
                                 TextSpan /*word*/) {}
};

}  // namespace vell

#endif  // VELL_CITY_CITY_OBSERVER_H_
