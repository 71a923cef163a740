#include "output/TFuncao.h"
