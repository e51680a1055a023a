#pragma once
// PELX_ADDRESS_SANITIZER is 1 in a build with the address sanitizer, by
// either compiler's own sign of it (GCC defines __SANITIZE_ADDRESS__, Clang
// answers __has_feature(address_sanitizer)), and 0 otherwise.
#if defined(__SANITIZE_ADDRESS__)
#define PELX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELX_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef PELX_ADDRESS_SANITIZER
#define PELX_ADDRESS_SANITIZER 0
#endif
