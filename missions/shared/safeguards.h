// safeguards.h -- turns the unbounded string functions into compile errors; include it last.
#pragma once

#pragma GCC poison sprintf vsprintf strcpy strcat gets
