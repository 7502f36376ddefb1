// What a job needs of the program that runs it: whether to stop before the next set file or while
// it waits for another job's hold, the busy cursor and the window system's messages meanwhile,
// and a place for the lines it says beside the log. The console program, the windowed shell and
// the tests each provide one.
#pragma once

#include <string>

namespace tolvane {

class Host {
 public:
  virtual ~Host() = default;
  // Whether the program is being closed: a job stops before its next set file.
  virtual bool closing() = 0;
  // Shows the busy cursor while the job goes on.
  virtual void show_busy_cursor() = 0;
  // Lets the window system handle one pending message.
  virtual void pump_message() = 0;
  // Tells the user one line beside the log (the console's standard error): a wait for another
  // job, a set file put back, a file left behind that was removed, a set file written over in
  // place without a recovery file. The windowed shell has nowhere to say it, and says nothing.
  virtual void notice(const std::string& line) { (void)line; }
};

// A host with no window system: never closing, nothing to pump.
class QuietHost : public Host {
 public:
  bool closing() override { return false; }
  void show_busy_cursor() override {}
  void pump_message() override {}
};

}  // namespace tolvane
