#pragma once

namespace initial_data_filler_impl {

// Ends the process with exit code 1 at once, after the logged reason: the
// filler cannot run without its configuration. No shutdown work runs (the
// server's threads are up; destroying statics under them is not safe); the
// console streams are flushed, the log file is written unbuffered.
[[noreturn]] void endProcessWithExitCodeOne();

} // namespace initial_data_filler_impl
