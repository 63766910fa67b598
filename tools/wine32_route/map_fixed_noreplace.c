/* Preloaded into Wine's 32-bit loader when it runs under qemu-i386 (user mode).
 *
 * qemu 7 takes MAP_FIXED_NOREPLACE as a mere hint: where the range is taken it maps
 * elsewhere instead of failing with EEXIST, so Wine, which reserves its address space
 * with that flag, loops on reservations it never gets and ends with "failed to map the
 * shared user data". Here the flag behaves as the kernel's: a mapping placed anywhere
 * but at the address asked for is undone, and the call fails with EEXIST.
 *
 * Built with gcc -m32 -nostdlib against the system's 32-bit libc (no 32-bit development
 * headers are installed), hence the declarations below instead of system headers. */

typedef unsigned int kv_size_t;
typedef long kv_off_t;
typedef long long kv_off64_t;

#define KV_RTLD_NEXT ((void*)-1l)
#define KV_MAP_FAILED ((void*)-1)
#define KV_MAP_FIXED_NOREPLACE 0x100000
#define KV_EEXIST 17

extern void* dlsym(void* handle, const char* symbol);
extern int* __errno_location(void);
extern int munmap(void* addr, kv_size_t length);
extern int unsetenv(const char* name);

typedef void* (*mmap_fn)(void*, kv_size_t, int, int, int, kv_off_t);
typedef void* (*mmap64_fn)(void*, kv_size_t, int, int, int, kv_off64_t);

/* Native programs that Wine starts from here (wineserver, 64-bit Windows programs)
 * must not try to preload a 32-bit library. */
__attribute__((constructor)) static void forget_preload(void) { unsetenv("LD_PRELOAD"); }

/* at_address_or_fail: GOT, the result of mapping at ADDR without the flag, as the
 * kernel would have answered with it. */
static void* at_address_or_fail(void* addr, void* got, kv_size_t length) {
  if (got == KV_MAP_FAILED || got == addr) return got;
  munmap(got, length);
  *__errno_location() = KV_EEXIST;
  return KV_MAP_FAILED;
}

void* mmap(void* addr, kv_size_t length, int prot, int flags, int fd, kv_off_t offset) {
  static mmap_fn real;
  if (!real) real = (mmap_fn)dlsym(KV_RTLD_NEXT, "mmap");
  if (!(flags & KV_MAP_FIXED_NOREPLACE)) return real(addr, length, prot, flags, fd, offset);
  return at_address_or_fail(addr, real(addr, length, prot, flags & ~KV_MAP_FIXED_NOREPLACE, fd, offset), length);
}

void* mmap64(void* addr, kv_size_t length, int prot, int flags, int fd, kv_off64_t offset) {
  static mmap64_fn real;
  if (!real) real = (mmap64_fn)dlsym(KV_RTLD_NEXT, "mmap64");
  if (!(flags & KV_MAP_FIXED_NOREPLACE)) return real(addr, length, prot, flags, fd, offset);
  return at_address_or_fail(addr, real(addr, length, prot, flags & ~KV_MAP_FIXED_NOREPLACE, fd, offset), length);
}
