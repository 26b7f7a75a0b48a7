// The absolute-encoder zeroing window of the VC1 line: the twin of the
// encoder window (Vc1formx_azzera_enc.h) on procedure 9 and result block 10.
#pragma once

#include "vc1/tools/Vc1formx_azzera_enc.h"

class TVC1Form_Azzera_Enc_ABS : public TVC1PhasingForm {
 public:
  explicit TVC1Form_Azzera_Enc_ABS(TComponent* AOwner) : TVC1PhasingForm(AOwner, Vc1PhasingKind::Absolute) {}
};
extern TVC1Form_Azzera_Enc_ABS* VC1Form_Azzera_Enc_ABS;
