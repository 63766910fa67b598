/* Preloaded into Wine's 32-bit loader when it runs under qemu-i386 (user mode), beside
 * map_fixed_noreplace.c.
 *
 * The kernel tells a SIGSEGV handler which processor exception raised it (the trap
 * number in the signal context: 14 for a page fault, 13 for a general protection
 * fault). qemu 7 writes -1 there for every fault. Wine's 32-bit SIGSEGV handler goes by
 * that number: with -1 it reports "Got unexpected trap -1" and raises an illegal
 * instruction instead of an access violation. Every fault Wine means to handle then
 * goes wrong: IsBadReadPtr and the __TRY/__EXCEPT blocks of RPC and COM marshalling
 * see an exception they do not catch, a guard page is not lifted, a fault inside a
 * system call returns the wrong status, and the process ends in "Unhandled exception".
 *
 * Here the handler Wine installs for SIGSEGV is wrapped: a trap number of -1 is replaced
 * by the one the kernel gives for the signal's code (which qemu does fill in), then
 * Wine's handler runs. A correct trap number is left alone.
 *
 * No system headers (see map_fixed_noreplace.c): the i386 layouts are spelled out. */

#define KV_RTLD_NEXT ((void*)-1l)
#define KV_SIGSEGV 11
#define KV_SA_SIGINFO 4u

/* siginfo_t: si_signo, si_errno, si_code, then the fault's fields. */
struct kv_siginfo {
  int si_signo;
  int si_errno;
  int si_code;
};
#define KV_SEGV_MAPERR 1
#define KV_SEGV_ACCERR 2
#define KV_SEGV_BNDERR 3
#define KV_SEGV_PKUERR 4
#define KV_SI_KERNEL 0x80

/* ucontext_t: uc_flags, uc_link, uc_stack (3 words), then mcontext_t's registers. */
struct kv_ucontext {
  unsigned long uc_flags;
  void* uc_link;
  unsigned long uc_stack[3];
  long gregs[19];
};
#define KV_REG_TRAPNO 12
#define KV_TRAP_PAGE_FAULT 14
#define KV_TRAP_GENERAL_PROTECTION 13
#define KV_TRAP_BOUND_RANGE 5

typedef void (*kv_action_fn)(int, struct kv_siginfo*, void*);

/* struct sigaction of i386 glibc: the handler, the mask (1024 bits), the flags, the restorer. */
struct kv_sigaction {
  kv_action_fn handler;
  unsigned long mask[32];
  int flags;
  void (*restorer)(void);
};

typedef int (*sigaction_fn)(int, const struct kv_sigaction*, struct kv_sigaction*);
extern void* dlsym(void* handle, const char* symbol);

/* The handler Wine installed for SIGSEGV (null: none of ours stands in for it). */
static kv_action_fn wine_segv_handler;

/* kernel_trap_number: the trap number the kernel gives a SIGSEGV of this code, or -1. */
static long kernel_trap_number(int si_code) {
  switch (si_code) {
    case KV_SEGV_MAPERR:
    case KV_SEGV_ACCERR:
    case KV_SEGV_PKUERR:
      return KV_TRAP_PAGE_FAULT;
    case KV_SEGV_BNDERR:
      return KV_TRAP_BOUND_RANGE;
    case KV_SI_KERNEL:
      return KV_TRAP_GENERAL_PROTECTION;
    default:
      return -1;
  }
}

static void segv_with_trap_number(int signal, struct kv_siginfo* info, void* context) {
  struct kv_ucontext* uc = context;
  if (uc->gregs[KV_REG_TRAPNO] == -1) uc->gregs[KV_REG_TRAPNO] = kernel_trap_number(info->si_code);
  wine_segv_handler(signal, info, context);
}

int sigaction(int signal, const struct kv_sigaction* action, struct kv_sigaction* old) {
  static sigaction_fn real;
  if (!real) real = (sigaction_fn)dlsym(KV_RTLD_NEXT, "sigaction");
  if (signal != KV_SIGSEGV || !action || !(action->flags & KV_SA_SIGINFO)) {
    const int result = real(signal, action, old);
    if (result == 0 && old && old->handler == segv_with_trap_number) old->handler = wine_segv_handler;
    return result;
  }
  /* Wine's handler is known before the wrapper can run; the caller sees its own
   * handler as the old one, never the wrapper. */
  const kv_action_fn previous = wine_segv_handler;
  wine_segv_handler = action->handler;
  struct kv_sigaction wrapped = *action;
  wrapped.handler = segv_with_trap_number;
  const int result = real(signal, &wrapped, old);
  if (result != 0)
    wine_segv_handler = previous;
  else if (old && old->handler == segv_with_trap_number)
    old->handler = previous;
  return result;
}
