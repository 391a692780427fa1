#pragma once
#include "kelui/CWnd.h"

class CStatic : public CWnd {};
