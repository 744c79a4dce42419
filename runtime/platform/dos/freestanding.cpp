// The two library routines the compiler may call on its own, over near data
// (ES = DS throughout the compiled code). Written as string instructions so
// that the compiler cannot turn them back into calls of themselves.
#include <stddef.h>

extern "C" void* memset(void* destination, int value, size_t count) {
    void* cursor = destination;
    asm volatile("rep stosb %%al, %%es:(%%edi)" : "+D"(cursor), "+c"(count) : "a"(value) : "memory");
    return destination;
}

extern "C" void* memcpy(void* destination, const void* source, size_t count) {
    void* cursor = destination;
    asm volatile("rep movsb (%%esi), %%es:(%%edi)" : "+D"(cursor), "+S"(source), "+c"(count) : : "memory");
    return destination;
}
