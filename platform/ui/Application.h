// Application object: owns the window system, runs the message loop.
#pragma once
#include "platform/sys/Str.h"

class TApplication {
 public:
  // argc/argv are kept for the window system; call once, first.
  void Initialize(int& argc, char** argv);
  int Run();
  void Terminate();
  UnicodeString Title;
};

extern TApplication* Application;
