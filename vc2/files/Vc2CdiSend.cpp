/*
 * Sends checked .cdi entries to the drive in two steps: CdiStoreValue puts each value into its
 * field of the image, then the address it returns is handed to the host's send call.
 * CdiSendEntries first passes the link, access and power gates and returns a distinct result for
 * each refusal. Outside calls other than message boxes go through the CdiHost table, so replacing
 * its pointers redirects them.
 */
#include "vc2/files/Vc2CdiSend.h"

#include <mutex>

#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/Password.h"
#include "links/Debugx.h"
#include "links/msg/MessageRequests.h"
#include "platform/ui/Vcl.h"
#include "vc2/main/Vc2ShownPage.h"
#include "vc2/main/Vc2formdattxrx.h"

namespace {

const LangText4 kTxtDisableDrive = {{L"Disabilitare il drive prima di inviare i dati!",
                                     L"Disable the drive before sending the data!",
                                     L"Désactiver le variateur avant d'envoyer les données !",
                                     L"发送数据前请先禁用驱动器！"}};
const LangText4 kTxtDataSent = {{L"Dati inviati", L"Data sent", L"Données envoyées", L"数据已发送"}};

bool PowerOn() { return (_VxCm.EditRightsWord & 0x02) != 0; }
bool AccessGranted() { return (_VxCm.ServiceModeFlags & 0x01) != 0; }
void AskPassword() { ShowPasswordDialog(1); }
void WaitWrites() { Vc2WaitRequest(CMD_WRITE_VAR); }

}  // namespace

CdiSendHost& CdiHost() {
  static CdiSendHost host{&DevLinkReady, &PowerOn,   &AccessGranted,       &AskPassword,
                          &DrvSendVarNoSave, &WaitWrites, &Vc2ReloadCurrentPage};
  return host;
}

// Resolves the descriptor's place to an address, either in image 0 or, after subtracting
// kPlaceLive, in the live block. A zero size, an absent image or a field running past the end
// gives null and writes nothing.
void* CdiStoreValue(const VarDescriptor& d, int32_t value) {
  const DictImages& images = DictActive().images;
  const uint32_t size = VarSize(d.attr);
  if (size == 0) return nullptr;
  uint8_t* field = nullptr;
  if (PlaceIsImage(d.var)) {
    if (!images.image0 || d.var + size > kDictImageSize) return nullptr;
    field = images.image0 + d.var;
  } else if (PlaceIsLive(d.var)) {
    const uint32_t at = d.var - kPlaceLive;
    if (!images.live || at + size > images.liveSize) return nullptr;
    field = images.live + at;
  } else {
    return nullptr;
  }
  // Only 16 bits survive: -2 becomes 0xFFFE, and a one-byte field then receives 0xFE.
  const uint16_t low = static_cast<uint16_t>(static_cast<uint32_t>(value));
  // The lock covers just the store and is released on return, so the caller queues the send
  // without holding it.
  std::lock_guard<std::mutex> lock(_VC2.ImageLock);
  // Only the field's own bytes: a one-byte field must not spill into its
  // neighbour.
  if (size == 1) {
    field[0] = static_cast<uint8_t>(low);
  } else {
    byteorder::PutLe16(field, low);
  }
  return field;
}

CdiSendResult CdiSendEntries(const std::vector<CdiEntry>& entries) {
  CdiSendHost& host = CdiHost();
  if (!host.linkReady() || entries.empty()) return CdiSendResult::NotReady;
  // The dialog returns no answer, so the flag is read again afterwards to learn whether access was
  // given.
  if (!host.accessGranted()) {
    host.askPassword();
    if (!host.accessGranted()) return CdiSendResult::NoAccess;
  }
  if (CdiNeedsDriveDisabled(entries) && host.powerOn()) {
    Application->MessageBox(Tx(kTxtDisableDrive), LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
    return CdiSendResult::PowerOn;
  }
  for (const CdiEntry* e : CdiSendQueue(entries)) {
    void* field = CdiStoreValue(*e->var, e->value);
    // The link is tested for each entry because it can drop during the loop; a null field is
    // skipped.
    if (field && host.linkReady()) host.sendNoSave(field);
  }
  host.waitWrites();
  host.reloadPage();
  Application->MessageBox(UnicodeString(Tx(kTxtDataSent)) + L"!", LangText(TXT_ATTENZIONE),
                          MB_OK | MB_ICONINFORMATION);
  return CdiSendResult::Sent;
}
