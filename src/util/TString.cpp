#include "util/TString.h"
