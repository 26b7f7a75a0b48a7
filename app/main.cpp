#include "platform/ui/Application.h"

int main(int argc, char** argv) {
  Application->Initialize(argc, argv);
  Application->Title = L"FVS Configurator";
  return Application->Run();
}
