// What the cam editor asks of the line whose drive holds the cams: its
// records (the drive images and their lock, the transfer descriptor, the
// identity of its cam files, the editor's own record), the block send of
// its transfer descriptor and the window that runs it, the frame's
// unsaved-data mark and cam page, the status bar's link and alarm cells,
// and the offline drive-data window that edits the same cams in view 1.
// The line fills the record at start-up (the program's wiring); an entry
// left empty does nothing. User-interface thread only.
#pragma once
#include <cstdint>
#include <mutex>

#include "core/Globvar.h"
#include "core/forms/Stbar.h"
#include "platform/ui/Vcl.h"

// The line's records the editor works on.
struct CamLineRecords {
  std::mutex& ImageLock;                      // over the images and the transfer descriptor
  uint8_t (&Images)[6][kDriveImageSize];      // 0 live, 1 offline, 4 the live one as the drive holds it
  TransferDescriptor& Transfer;               // the block send's
  const IdentityRecord* const& Identity;      // the drive model whose identity cam files carry
  AppCamRecord& Cam;                          // the editor's working copy, print job and choices
};

struct CamLineHooks {
  // The line's records; null: the editor has no line to work on.
  const CamLineRecords* (*Records)() = nullptr;
  // The transfer descriptor set to the range start..end of its staging
  // copy, its flags and its completion; Done and progress cleared.
  void (*SetTransferRange)(uint32_t start, uint32_t end, uint8_t flags, void (*done)()) = nullptr;
  // The send window, modally, with its title and red warning line.
  void (*ShowSendWindow)(const UnicodeString& title, const UnicodeString& warning) = nullptr;
  // The frame's mark of data not yet stored in the drive.
  void (*SetUnsavedData)(bool on) = nullptr;
  // The frame's cam page after a send the drive confirmed.
  void (*RepaintCamPage)() = nullptr;
  // Status cells 0 (link) and 1 (alarm) of the editor's bar.
  StbarPainter LinkCell = nullptr;
  StbarPainter AlarmCell = nullptr;
  // The offline drive-data window is open and not yet marked modified.
  bool (*OfflineDriveDataUnmarked)() = nullptr;
  // Marks that window's data modified: its save controls and "Modificato"
  // follow at once.
  void (*MarkOfflineDriveDataModified)() = nullptr;
};
extern CamLineHooks g_CamLine;
