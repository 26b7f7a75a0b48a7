/*
 * Holds the main window and, when none exists yet, the QApplication; Initialize comes before Run,
 * which shows the window and stays in Qt's event loop.
 */
#include "platform/ui/Application.h"

#include <QApplication>
#include <QMainWindow>
#include <memory>

namespace {
std::unique_ptr<QApplication> g_qapp;
std::unique_ptr<QMainWindow> g_main;
TApplication g_application;
}  // namespace

TApplication* Application = &g_application;

void TApplication::Initialize(int& argc, char** argv) {
  // QApplication keeps the reference to argc, so the caller's variable must outlive it.
  if (!QApplication::instance()) g_qapp = std::make_unique<QApplication>(argc, argv);
}

int TApplication::Run() {
  g_main = std::make_unique<QMainWindow>();
  g_main->setWindowTitle(QString::fromStdWString(Title));
  g_main->resize(800, 560);
  g_main->show();
  return QApplication::exec();
}

void TApplication::Terminate() { QApplication::quit(); }
