// SPDX-License-Identifier: MIT
// Read only by the test layers_refuse_upward_include: the database layer
// reaching up into the shell, which the layer check must refuse.
#include "database/records.h"
#include "shell/main_flow.h"
