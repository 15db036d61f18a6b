#pragma once
// Named points inside a save, one between each pair of file steps a kill could fall
// between (a temporary file written, a file moved aside, a commit's record written ...).
// Tests hook them to stop a child process at each point in turn and check what a
// restart makes of the folder. Nothing in the game sets a hook, so reaching a point
// does nothing.

#include <string_view>

namespace gv::CommitPoints {

// `step` names the point; `fileName` the file it concerns, or empty.
using Hook = void (*)(std::string_view step, std::string_view fileName);

void SetHook(Hook hook);
void Reach(std::string_view step, std::string_view fileName = {});

}  // namespace gv::CommitPoints
