// Counts heap allocations of the whole program through a replaced global operator new.
#pragma once

long long AllocationCount();
