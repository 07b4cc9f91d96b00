#pragma once
// libisoburn's header cannot share a C++ unit with libburn's, so its one use lives in C.
#ifdef __cplusplus
extern "C" {
#endif

enum ArkelonEraseEnd {
    ARKELON_ERASE_DONE,
    ARKELON_ERASE_NO_LIBRARY,
    ARKELON_ERASE_NO_DRIVE,
    ARKELON_ERASE_NOT_READY,
    ARKELON_ERASE_NOT_ERASABLE,
    ARKELON_ERASE_FAILED
};

/* Blanks the medium at `address` quickly; `tick` runs between polls while it works. */
enum ArkelonEraseEnd arkelon_isoburn_erase(const char* address, void (*tick)(void* context), void* context);

#ifdef __cplusplus
}
#endif
