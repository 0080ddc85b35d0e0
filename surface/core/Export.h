#pragma once
// HTM_API marks what the libraries export. Built as shared libraries they hide every
// other symbol (-fvisibility=hidden), so that only the public classes and functions,
// and the platform calls that the layers above surface/ use, are part of their ABI.
// On ELF one attribute serves both the library that defines a name and the program
// that uses it.
#define HTM_API __attribute__((visibility("default")))
