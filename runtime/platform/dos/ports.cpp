// Port I/O and the interrupt flag of the platform seam.
#include "platform.h"

uint8_t port_in(uint16_t port) {
    uint8_t value;
    asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
    return value;
}

void port_out(uint16_t port, uint8_t value) { asm volatile("outb %0, %1" : : "a"(value), "Nd"(port)); }

// "memory": the compiler must not move accesses of shared data across these.
void interrupts_enable() { asm volatile("sti" : : : "memory"); }
void interrupts_disable() { asm volatile("cli" : : : "memory"); }
