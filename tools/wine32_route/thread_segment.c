/* Preloaded into Wine's 32-bit loader when it runs under qemu-i386 (user mode), beside
 * map_fixed_noreplace.c and fault_trap_number.c.
 *
 * Wine's 32-bit side finds a thread's TEB through %fs. Where it can, it gives every thread
 * the same selector, a TLS entry of the GDT set with set_thread_area to that thread's TEB:
 * the kernel keeps those entries per thread. qemu keeps one GDT for all the threads of the
 * process, so whenever a thread loads %fs again (Wine does in every signal handler) it gets
 * the TEB of the thread that set the entry last: a signal taken in one thread then works on
 * another thread's server pipes and stack, and threads hang, find their descriptors closed,
 * or return to address 1.
 *
 * Here Wine's request for a TLS entry of its own (set_thread_area with entry number -1,
 * through syscall()) fails as on a kernel without it, and Wine takes its other way: an LDT
 * entry, so a selector, for each thread, which qemu keeps apart. glibc sets its own TLS
 * entry (%gs) without syscall() and is not concerned. */

#define KV_RTLD_NEXT ((void*)-1l)
#define KV_SYS_SET_THREAD_AREA 243
#define KV_ENOSYS 38

extern void* dlsym(void* handle, const char* symbol);
extern int* __errno_location(void);

/* struct user_desc: the entry number comes first. */
struct kv_user_desc {
  unsigned int entry_number;
};

typedef long (*syscall_fn)(long, long, long, long, long, long, long);

long syscall(long number, ...) {
  static syscall_fn real;
  if (!real) real = (syscall_fn)dlsym(KV_RTLD_NEXT, "syscall");
  __builtin_va_list args;
  __builtin_va_start(args, number);
  long a[6];
  for (int i = 0; i < 6; ++i) a[i] = __builtin_va_arg(args, long);
  __builtin_va_end(args);
  if (number == KV_SYS_SET_THREAD_AREA && a[0] &&
      ((const struct kv_user_desc*)a[0])->entry_number == (unsigned int)-1) {
    *__errno_location() = KV_ENOSYS;
    return -1;
  }
  return real(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}
