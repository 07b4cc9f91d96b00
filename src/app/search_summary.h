#pragma once
// The summary page of the Find Files dialog: the criteria in words, every shown text escaped.
#include <string>
#include <string_view>

#include "core/ops/search_criteria.h"

namespace arkelon {

std::string searchSummaryHtml(const SearchCriteria& criteria);

}  // namespace arkelon
