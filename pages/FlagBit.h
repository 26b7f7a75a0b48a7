// A control on one bit of a flag field of 1 or 2 bytes that the drive takes
// only whole (the CiA 402 settings byte 201Ah, the Profibus positioning
// flags 7894, the enable byte 7895, position flag word 1 at 1780): a combo
// box (item index = bit) or a check box with its on/off panel, and a flag
// panel showing the field in hexadecimal (two or four digits, as the page
// shows it).
//
// A user's change takes the field as the image of the frame's view holds it
// at that moment, never a copy kept from before, so the bits another page or
// the drive changed meanwhile go out as they are; every control of the frame
// on the same field then shows it again. The refresh (view 0, while the gate
// allows parameters) follows the drive either for the whole field or for the
// control's own bit only (Follow). A field used as a whole value (an enable
// byte whose every non-zero value means on) is shown on when not 0 and
// written 1 or 0.
//
// Every line's pages use it (the positioning flags too). The pages that
// handle a check box on one bit of a 2-byte word themselves use its free
// functions (FlagCheckClicked, FlagCheckTakeBit) for the click and the
// read-back.
//
// Runs on the user-interface thread, as the page that owns it.
#pragma once
#include <cstdint>
#include <functional>

#include "pages/PagePattern.h"

class PageFlagBit : public PageBoundControl {
 public:
  enum class Follow : uint8_t { WholeField, OwnBit };
  struct Config {
    uint32_t offset = 0;
    uint8_t size = 1;         // 1 or 2 bytes
    unsigned bit = 0;
    int hexDigits = 2;        // of the flag panel: 2 or 4
    Follow follow = Follow::WholeField;
    bool wholeValue = false;  // on = field not 0; the user's change writes 1 or 0
  };
  // combo: item index = bit; or check with its on/off panel. caption: the
  // combo's caption panel (rights).
  PageFlagBit(TPageFrame* frame, const Config& config, TComboBox* combo, TCheckBox* check, TControl* onOff,
             TPanel* flag, TControl* caption = nullptr);
  TComboBox* const Combo;
  TCheckBox* const Check;
  // The field of the frame's view now.
  uint16_t Value() const;
  bool On() const;
  uint32_t Offset() const { return config_.offset; }
  // Page follow-ups of a user's change (layout, rules).
  std::function<void()> OnUserChange;
  // Page follow-ups when the refresh took a new value from the drive.
  std::function<void()> OnDriveChange;

  void Load() override;
  void Refresh(const PageRefreshGate& gate) override;
  void ApplyRights(uint16_t rights) override;
  void Watched(std::vector<PageWatchField>& fields) const override;

  // "08h" or "0008h".
  static UnicodeString HexText(uint16_t value, int digits);
  // The config of a bit of a named field (its offset and size), followed whole.
  static Config BitOf(const DictImageField& field, unsigned bit, int hexDigits);
  // The one writer of a bit of a flag field of 1 or 2 bytes: the bit of the
  // field as the image of the frame's view holds it now is set to `on`, the
  // other bits kept; every flag control of the frame on the field shows it
  // again; the whole field is sent when the view is the live one. Returns
  // the field's new value (0 without an image).
  static uint16_t SetBit(TPageFrame* frame, uint32_t offset, uint8_t size, unsigned bit, bool on);

 private:
  void UserSet(bool on);
  void Store(uint16_t value);
  // Every flag control of the frame on the same field shows it again (the
  // page's own change runs no handler).
  void ReloadAll();
  static void ReloadField(TPageFrame* frame, uint32_t offset);
  // SetBit without the send (the user's change runs its page follow-ups
  // before the field goes out).
  static uint16_t StoreBit(TPageFrame* frame, uint32_t offset, uint8_t size, unsigned bit, bool on);
  TPageFrame* const frame_;
  const Config config_;
  TControl* const onOff_;
  TPanel* const flag_;
  TControl* const caption_;
};

// A check box with its on/off panel on one bit of a 2-byte flag word that
// the page handles itself (not bound as a PageFlagBit). Its click: nothing
// while the page loads or the box is disabled; else the bit follows the
// box, `show` (when given) redraws what shows the word, and the word goes
// to the drive on the live view.
void FlagCheckClicked(TPageFrame& f, uint32_t offset, TCheckBox* box, TControl* onOff, unsigned bit,
                      const std::function<void()>& show = {});
// The refresh's take of that bit alone: when the drive's bit differs from
// the image's, the image takes it (the other bits stay) and the box shows
// it; true then.
bool FlagCheckTakeBit(TPageFrame& f, uint32_t offset, TCheckBox* box, TControl* onOff, unsigned bit);
