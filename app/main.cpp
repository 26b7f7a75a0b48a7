#include "platform/ui/Vcl.h"

int main(int argc, char** argv) {
  Application->Initialize(argc, argv);
  Application->Title = L"FVS Configurator";
  TForm* FormMain = nullptr;
  Application->CreateForm(FormMain);
  FormMain->Caption = L"FVS Configurator";
  FormMain->Width = 800;
  FormMain->Height = 560;
  FormMain->Position = poScreenCenter;
  return Application->Run();
}
