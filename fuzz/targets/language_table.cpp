// The language table with any text: only rows of texts with a key come out.
#include "util/localization/language_table.h"

#include "fuzz_target.h"

MC_FUZZ_TARGET(language_table) {
  for (const auto& row : ToolUtil::LanguageTable::Parse(input, "LanguageConfig"))
    fuzz::Check(!row.empty(), "every row has its key");
}
