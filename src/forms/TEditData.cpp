#include "forms/TEditData.h"
