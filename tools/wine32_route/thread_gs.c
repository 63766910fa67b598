/* Preloaded into Wine's 32-bit loader when it runs under qemu-i386 (user mode), beside
 * thread_segment.c.
 *
 * glibc finds a thread's own data (its thread descriptor: errno, the pthread structure,
 * malloc's per-thread cache, thread-specific values) through %gs, a TLS entry of the GDT
 * that every new thread sets to its own descriptor. The kernel keeps TLS entries per
 * thread; qemu keeps one GDT for the whole process, so a thread that loads %gs again gets
 * the descriptor of the thread started last. Wine loads %gs again in every signal handler
 * and on every return from its system call dispatcher (from the value it saved when the
 * thread began), and qemu does on every sigreturn: from then on two threads share one
 * thread descriptor. Seen as two threads waiting for their server wake-ups on one pipe,
 * wake-ups lost, descriptors closed twice, "partial wakeup read", hung programs.
 *
 * Here each thread gets an LDT entry of its own with its descriptor's address as base,
 * and %gs is loaded with that selector before Wine saves it: the main thread's in a
 * constructor, every other thread's first thing in its start routine (pthread_create is
 * wrapped). qemu keeps LDT entries apart, so a reload finds the thread's own descriptor.
 * The entries are taken from the top of the LDT, round robin; Wine allocates its own
 * (a TEB selector per thread, see thread_segment.c) from the bottom. An entry is free
 * again when its thread ends, and is not handed out again before all the others were.
 *
 * glibc's pthread_create gives the new thread the TLS entry that the creating thread's %gs
 * names, so while it runs the creator points the GDT entry at its own descriptor and
 * holds that selector again (signals blocked, one creator at a time); the new thread's
 * clone then sets the entry to the new descriptor, as in any process. */

typedef unsigned int kv_size_t;
typedef unsigned long kv_pthread_t;
typedef unsigned int kv_pthread_key_t;
typedef void* (*start_fn)(void*);
typedef int (*pthread_create_fn)(kv_pthread_t*, const void*, start_fn, void*);

#define KV_RTLD_NEXT ((void*)-1l)
#define KV_SYS_MODIFY_LDT 123
#define KV_SYS_SET_THREAD_AREA 243
#define KV_SIG_BLOCK 0
#define KV_SIG_SETMASK 2
#define KV_LDT_WRITE 0x11
#define KV_FIRST_ENTRY 4096u
#define KV_ENTRIES 4096u

extern void* dlsym(void* handle, const char* symbol);
extern long syscall(long number, ...);
extern void* malloc(kv_size_t size);
extern void free(void* ptr);
extern int pthread_key_create(kv_pthread_key_t* key, void (*destructor)(void*));
extern int pthread_setspecific(kv_pthread_key_t key, const void* value);
extern int pthread_sigmask(int how, const void* set, void* old);
extern int sched_yield(void);

/* struct user_desc of modify_ldt(2). */
struct kv_user_desc {
  unsigned int entry_number;
  unsigned int base_addr;
  unsigned int limit;
  unsigned int seg_32bit : 1;
  unsigned int contents : 2;
  unsigned int read_exec_only : 1;
  unsigned int limit_in_pages : 1;
  unsigned int seg_not_present : 1;
  unsigned int useable : 1;
};

/* sigset_t: 1024 bits. */
struct kv_sigset {
  unsigned long bits[32];
};

static unsigned char entry_taken[KV_ENTRIES];
static unsigned short glibc_gs; /* the GDT TLS selector glibc gave the main thread */
static int creating;            /* a thread runs pthread_create (the GDT entry is its) */
static unsigned int next_entry;
static kv_pthread_key_t entry_key;
static int key_ready;

static unsigned short current_gs(void) {
  unsigned short selector;
  __asm__ volatile("movw %%gs, %0" : "=r"(selector));
  return selector;
}

static void load_gs(unsigned short selector) { __asm__ volatile("movw %0, %%gs" : : "r"(selector)); }

static void* thread_descriptor(void) {
  void* self;
  __asm__ volatile("movl %%gs:0, %0" : "=r"(self));
  return self;
}

/* take_entry: the index (within the range) of a free entry, or -1 when all are taken. */
static int take_entry(void) {
  for (unsigned int tries = 0; tries < KV_ENTRIES; ++tries) {
    unsigned int i = __atomic_fetch_add(&next_entry, 1, __ATOMIC_RELAXED) % KV_ENTRIES;
    if (!__atomic_exchange_n(&entry_taken[i], 1, __ATOMIC_ACQ_REL)) return (int)i;
  }
  return -1;
}

static void release_entry(void* value) {
  unsigned int i = (unsigned int)(unsigned long)value - 1;
  if (i < KV_ENTRIES) __atomic_store_n(&entry_taken[i], 0, __ATOMIC_RELEASE);
}

/* descriptor_entry: a data segment of ENTRY based at this thread's descriptor, as glibc
 * sets its TLS entry. */
static struct kv_user_desc descriptor_entry(unsigned int entry) {
  struct kv_user_desc desc = {0};
  desc.entry_number = entry;
  desc.base_addr = (unsigned int)(unsigned long)thread_descriptor();
  desc.limit = 0xfffff;
  desc.seg_32bit = 1;
  desc.limit_in_pages = 1;
  desc.useable = 1;
  return desc;
}

/* own_gs: points %gs at this thread's descriptor through an LDT entry of its own. On any
 * failure %gs stays as glibc set it. */
static void own_gs(void) {
  int i = take_entry();
  if (i < 0) return;
  struct kv_user_desc desc = descriptor_entry(KV_FIRST_ENTRY + (unsigned int)i);
  if (syscall(KV_SYS_MODIFY_LDT, KV_LDT_WRITE, &desc, sizeof desc) != 0) {
    release_entry((void*)(unsigned long)(i + 1));
    return;
  }
  load_gs((unsigned short)((desc.entry_number << 3) | 7)); /* LDT, ring 3 */
  if (key_ready) pthread_setspecific(entry_key, (void*)(unsigned long)(i + 1));
}

__attribute__((constructor)) static void main_thread_own_gs(void) {
  glibc_gs = current_gs();
  key_ready = pthread_key_create(&entry_key, release_entry) == 0;
  own_gs();
}

/* as_glibc_set_it: while creating a thread, %gs as glibc expects it (the GDT TLS entry,
 * pointed at this thread's descriptor); returns the selector to load again after. */
static unsigned short as_glibc_set_it(void) {
  unsigned short own = current_gs();
  if (!(own & 4)) return own; /* not an LDT selector of ours */
  struct kv_user_desc desc = descriptor_entry(glibc_gs >> 3);
  if (syscall(KV_SYS_SET_THREAD_AREA, &desc) == 0) load_gs(glibc_gs);
  return own;
}

struct start_call {
  start_fn start;
  void* arg;
  struct kv_sigset mask; /* the creator's, which the new thread would have had */
};

static void* start_with_own_gs(void* call_ptr) {
  struct start_call call = *(struct start_call*)call_ptr;
  free(call_ptr);
  own_gs();
  pthread_sigmask(KV_SIG_SETMASK, &call.mask, 0);
  return call.start(call.arg);
}

int pthread_create(kv_pthread_t* thread, const void* attr, start_fn start, void* arg) {
  static pthread_create_fn real;
  if (!real) real = (pthread_create_fn)dlsym(KV_RTLD_NEXT, "pthread_create");
  struct start_call* call = malloc(sizeof *call);
  if (!call) return real(thread, attr, start, arg);
  call->start = start;
  call->arg = arg;
  /* Asynchronous signals wait: a handler's reload of %gs would find the GDT entry. */
  struct kv_sigset all, before;
  for (unsigned int i = 0; i < 32; ++i) all.bits[i] = ~0ul;
  /* Faults stay open (bit N-1 is signal N): SIGILL, SIGTRAP, SIGBUS, SIGFPE, SIGSEGV. */
  all.bits[0] &= ~((1ul << 3) | (1ul << 4) | (1ul << 6) | (1ul << 7) | (1ul << 10));
  pthread_sigmask(KV_SIG_BLOCK, &all, &before);
  call->mask = before; /* the new thread frees the call: only before is read after */
  while (__atomic_exchange_n(&creating, 1, __ATOMIC_ACQUIRE)) sched_yield();
  unsigned short own = as_glibc_set_it();
  int result = real(thread, attr, start_with_own_gs, call);
  load_gs(own);
  __atomic_store_n(&creating, 0, __ATOMIC_RELEASE);
  pthread_sigmask(KV_SIG_SETMASK, &before, 0);
  if (result != 0) free(call);
  return result;
}
