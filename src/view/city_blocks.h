#ifndef VELL_VIEW_CITY_BLOCKS_H_
#define VELL_VIEW_CITY_BLOCKS_H_

#include <string>
#include <vector>

#include "city/city_record.h"

namespace vell {

// A city record written back as the map-source lines that give it.
//
// The compile clears only the lengths, flags and values of the working record before
// each city: the characters past a text keep what earlier, longer texts put there, and
// a city without a bar keeps the bar name of the one before. A record holds those bytes
// too, so writing one back means laying them down first, with longer texts in a
// preparing block for the same city; the block after it wins the slot.

// One "DEFCITY n" block: the lines after its "DEFCITY n" line, up to and including
// "ENDDEF", each ended by CR LF.
struct CityBlock {
  int number;
  std::string body;
};

// Why no map source can give `record`, naming the field: a byte no line can carry (a
// line end, 0x1A; in an item name "_", a tab or ";"), a blank that the compile would trim
// off, an item with values but no name, an item or store name in a store that is not
// there. The empty text when a map source can give it.
std::string WhyUnwritable(const CityRecord& record);

// The blocks that leave `record` as city `number` when they are compiled after blocks
// that left `working` as the working record: a preparing block where bytes past the
// texts must be laid down, then the city's own block. `record` must be writable.
std::vector<CityBlock> BlocksForCity(const CityRecord& record, int number,
                                     const CityRecord& working);

// The zero bytes a preparing block for `record` must write over characters that
// `working` holds, past the texts: the fewer, the better `working` suits `record`.
int ZeroBytesToLay(const CityRecord& record, const CityRecord& working);

// The bytes other than zero in the characters of the record's texts, past the texts
// included. Texts only ever put characters there, so of the cities of one compile an
// earlier one holds no more of them than a later one (short of texts with zero bytes).
int CharacterCount(const CityRecord& record);

}  // namespace vell

#endif  // VELL_VIEW_CITY_BLOCKS_H_
