#pragma once
// The scratch folder is shared by every area now; this keeps the includes
// that name it here working.
#include "../support/TempDir.h"
