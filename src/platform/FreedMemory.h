#pragma once

// Hands memory the program has freed back to the system where the allocator keeps it, so an
// idle program that runs for months keeps its resident size after a cycle walked a large tree.
void releaseFreedMemory();
