#include "records/TBase2.h"
