#pragma once

// Every few seconds a cycle builds and frees tens of thousands of file paths. By default the
// C library hands freed memory at the top of its heap back to the system at once, and the
// next search takes it back page by page, each page a fault: about a quarter of a cycle's
// time over a large tree. This keeps up to 16 MiB of freed memory for reuse instead; the
// resident size then stays at the cycle's peak rather than rising and falling with it.
// Setting it also pins the size above which a block is mapped on its own at 128 KiB; raising
// that as well made no measurable difference.
void keepFreedMemoryForReuse();
