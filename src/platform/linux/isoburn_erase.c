/*
 * Blanks a disc through libisoburn in one blocking call: start the library with its messages
 * silenced, grab the one drive at the address, wait while the disc is unready, erase, then poll
 * until the drive is idle and ask whether it wrote well. Every path past a successful start ends
 * the library, and drive and info are released once grabbed.
 */
#include "isoburn_erase.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <libburn/libburn.h>
#include <libisofs/libisofs.h>
#include <libisoburn/libisoburn.h>

static void pause_briefly(void) {
    /* 100 ms. */
    const struct timespec delay = {0, 100 * 1000 * 1000};
    nanosleep(&delay, NULL);
}

enum ArkelonEraseEnd arkelon_isoburn_erase(const char* address, void (*tick)(void* context), void* context) {
    char message[1024];
    if (isoburn_initialize(message, 0) <= 0) return ARKELON_ERASE_NO_LIBRARY;
    burn_msgs_set_severities("NEVER", "NEVER", "arkelon");
    iso_set_msgs_severities("NEVER", "NEVER", "arkelon");

    enum ArkelonEraseEnd end = ARKELON_ERASE_DONE;
    struct burn_drive_info* infos = NULL;
    /* The copy is writable, as the scan call takes a non-const string. */
    char* adr = strdup(address);
    if (adr == NULL || isoburn_drive_scan_and_grab(&infos, adr, 1) <= 0) {
        free(adr);
        isoburn_finish();
        return ARKELON_ERASE_NO_DRIVE;
    }
    free(adr);
    struct burn_drive* drive = infos[0].drive;
    enum burn_disc_status status;
    while ((status = isoburn_disc_get_status(drive)) == BURN_DISC_UNREADY) pause_briefly();
    if (status == BURN_DISC_EMPTY || status == BURN_DISC_UNSUITABLE || status == BURN_DISC_UNGRABBED) {
        end = ARKELON_ERASE_NOT_READY;
    } else if (!isoburn_disc_erasable(drive)) {
        end = ARKELON_ERASE_NOT_ERASABLE;
    } else {
        /* It returns nothing: only the drive's own verdict afterwards tells success. */
        isoburn_disc_erase(drive, 1);
        /* tick runs about every 100 ms until the drive is idle. */
        while (burn_drive_get_status(drive, NULL) != BURN_DRIVE_IDLE) {
            if (tick) tick(context);
            pause_briefly();
        }
        if (burn_drive_wrote_well(drive) <= 0) end = ARKELON_ERASE_FAILED;
    }
    isoburn_drive_release(drive, 0);
    burn_drive_info_free(infos);
    isoburn_finish();
    return end;
}
