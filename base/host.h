// What the job needs of the window system between two set files. The console program and the
// windowed shell each provide one.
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
  // job, a set file put back, a file left behind that was removed. A window has nowhere to say
  // it, and says nothing.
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
