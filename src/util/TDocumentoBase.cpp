#include "util/TDocumentoBase.h"
