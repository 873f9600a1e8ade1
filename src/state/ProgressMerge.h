#pragma once

#include <string_view>

#include "platform/store/SaveDatabase.h"

namespace qv {

// How a run that played on a scratch copy (its save could not be read at start) joins the real
// save once it can be read. The real save's values stand; what the run won is added on top:
//  - cash ("Score") and the videos counter: what the run gained is added (the scratch copy
//    started from nothing, so its value is the gain); cash never goes below 0;
//  - completion marks, stars, garage and picker unlocks: the higher value, so nothing won is lost
//    and nothing owned is taken away;
//  - best times: the shorter;
//  - choices and settings (level, car, volumes, graphics, steering): the save's, where it has one.
// Entries of the wrong type on either side leave the save's value as it is.
SaveValue merge_progress(std::string_view key, const SaveValue* saved, const SaveValue& written);

}  // namespace qv
