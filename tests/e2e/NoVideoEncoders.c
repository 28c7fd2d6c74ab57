// Preloaded into the program, it stands for a libavcodec built without any
// encoder: the clips' check for what the library lacks at run time.
#include <stddef.h>

const void* avcodec_find_encoder_by_name(const char* name) {
    (void)name;
    return NULL;
}
