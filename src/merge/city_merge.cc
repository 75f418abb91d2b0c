#include "merge/city_merge.h"

#include <string>
#include <vector>

namespace vell {
namespace {

using Parts = std::vector<CityPart>;

bool SameLines(const std::vector<LayoutLine>& a, const std::vector<LayoutLine>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].text != b[i].text) return false;
  }
  return true;
}

bool SamePart(const CityPart& a, const CityPart& b);

bool SameParts(const Parts& a, const Parts& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!SamePart(a[i], b[i])) return false;
  }
  return true;
}

bool SamePart(const CityPart& a, const CityPart& b) {
  return a.key == b.key && SameLines(a.lines, b.lines) && SameParts(a.parts, b.parts);
}

const CityPart* Find(const Parts* parts, const std::string& key) {
  if (parts == nullptr) return nullptr;
  for (const CityPart& part : *parts) {
    if (part.key == key) return &part;
  }
  return nullptr;
}

// What a message shows of a command: the text it gives (the name line of a NAME, a BAR and
// a store), otherwise its line, with the lines skipped after it.
bool IsNamed(const CityPart& part) {
  return part.kind == PartKind::kName || part.kind == PartKind::kBar ||
         part.kind == PartKind::kStoreHead;
}

std::string ValueOf(const CityPart* part) {
  if (part == nullptr) return "none";
  std::string text;
  for (size_t i = IsNamed(*part) && part->lines.size() > 1 ? 1 : 0; i < part->lines.size(); ++i) {
    if (!text.empty()) text += " / ";
    text += part->lines[i].text;
  }
  return Quoted(text);
}

void AllLineEnds(const CityPart& part, std::vector<std::string_view>& ends) {
  for (const LayoutLine& line : part.lines) ends.push_back(line.end);
  for (const CityPart& inner : part.parts) AllLineEnds(inner, ends);
}

class CityMerger {
 public:
  CityMerger(std::string city, MergedText& out) : city_(std::move(city)), out_(out) {}

  void MergeParts(const Parts* base, const Parts& ours, const Parts& theirs) {
    // Where each command that only theirs has goes: after the nearest command before it
    // in theirs that ours has too (slot 0: before ours' first).
    std::vector<std::vector<const CityPart*>> after(ours.size() + 1);
    size_t place = 0;
    for (const CityPart& part : theirs) {
      bool found = false;
      for (size_t i = 0; i < ours.size(); ++i) {
        if (ours[i].key == part.key) {
          place = i + 1;
          found = true;
          break;
        }
      }
      if (!found) after[place].push_back(&part);
    }
    OnlyTheirs(base, after[0]);
    for (size_t i = 0; i < ours.size(); ++i) {
      const CityPart& mine = ours[i];
      const CityPart* was = Find(base, mine.key);
      const CityPart* other = Find(&theirs, mine.key);
      if (was != nullptr && other != nullptr) {
        MergePart(*was, mine, *other);
      } else if (was != nullptr) {
        // Theirs removed it: so does the merge, unless ours changed it.
        if (!SamePart(*was, mine)) {
          Conflict(mine, "changed in ours, removed in theirs", was, &mine, nullptr);
          Ours(mine);
        }
      } else if (other != nullptr) {
        // Both added it.
        if (SamePart(mine, *other)) {
          Ours(mine);
        } else if (mine.kind == PartKind::kStore) {
          MergeParts(nullptr, mine.parts, other->parts);
        } else {
          Conflict(mine, "added on both sides", nullptr, &mine, other);
          Ours(mine);
        }
      } else {
        Ours(mine);
      }
      OnlyTheirs(base, after[i + 1]);
    }
  }

 private:
  void MergePart(const CityPart& was, const CityPart& mine, const CityPart& other) {
    if (mine.kind == PartKind::kStore) {
      MergeParts(&was.parts, mine.parts, other.parts);
    } else if (SamePart(other, was) || SamePart(mine, other)) {
      Ours(mine);
    } else if (SamePart(mine, was)) {
      Theirs(other, &mine);
    } else {
      Conflict(mine, "changed on both sides", &was, &mine, &other);
      Ours(mine);
    }
  }

  // Commands that ours does not have: new in theirs, or removed by ours.
  void OnlyTheirs(const Parts* base, const std::vector<const CityPart*>& parts) {
    for (const CityPart* part : parts) {
      const CityPart* was = Find(base, part->key);
      if (was == nullptr) {
        Theirs(*part, nullptr);
      } else if (!SamePart(*was, *part)) {
        Conflict(*part, "removed in ours, changed in theirs", was, nullptr, part);
      }
    }
  }

  void Ours(const CityPart& part) {
    for (const LayoutLine& line : part.lines) out_.Line(line.text, line.end);
    for (const CityPart& inner : part.parts) Ours(inner);
  }

  // Theirs' lines, with the line ends of the ours they replace (none: ours' new lines').
  void Theirs(const CityPart& part, const CityPart* in_place_of) {
    std::vector<std::string_view> ends;
    if (in_place_of != nullptr) AllLineEnds(*in_place_of, ends);
    size_t written = 0;
    Write(part, ends, written);
  }
  void Write(const CityPart& part, const std::vector<std::string_view>& ends, size_t& written) {
    for (const LayoutLine& line : part.lines) {
      out_.Line(line.text, written < ends.size() ? ends[written] : out_.line_end());
      ++written;
    }
    for (const CityPart& inner : part.parts) Write(inner, ends, written);
  }

  // A conflict about `part`, at the line where ours has its text (the name line of a
  // named command, which is written next), or where it would be.
  void Conflict(const CityPart& part, const std::string& how, const CityPart* was,
                const CityPart* mine, const CityPart* other) {
    std::string text = city_ + ", " + part.title + ": ";
    if (part.kind == PartKind::kStore) {
      text += how;
    } else {
      text += "base " + ValueOf(was) + ", ours " + ValueOf(mine) + ", theirs " + ValueOf(other);
    }
    int64_t at = out_.NextLine();
    if (mine != nullptr && IsNamed(*mine) && mine->lines.size() > 1) {
      at += static_cast<int64_t>(mine->lines[0].text.size() + mine->lines[0].end.size());
    }
    out_.Conflict(at, 1, text);
  }

  std::string city_;
  MergedText& out_;
};

}  // namespace

void MergeCityBlock(const LayoutBlock* base, const LayoutBlock& ours, const LayoutBlock& theirs,
                    MergedText& out) {
  CityMerger(ours.Name(), out).MergeParts(base ? &base->parts : nullptr, ours.parts, theirs.parts);
}

bool SameCityBlock(const LayoutBlock& a, const LayoutBlock& b) {
  return SameParts(a.parts, b.parts);
}

}  // namespace vell
