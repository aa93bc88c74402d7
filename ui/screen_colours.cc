// SPDX-License-Identifier: MIT
#include "ui/screen_colours.h"

#include "ui/console.h"

void SetNormalColours() {
  SetColours(kColours.normalFore, kColours.normalBack);
}

void SetAlertColours() { SetColours(kColours.alertFore, kColours.alertBack); }
