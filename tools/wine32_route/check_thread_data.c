/* Checks, under qemu-i386, that every thread of a 32-bit process keeps its own C library
 * thread data: threads started one after another each reload %gs (as Wine does on every
 * signal and system call return) and take a signal (qemu reloads %gs at its return), and
 * must still find their own thread descriptor. Prints what each thread found; exits 1 when
 * a thread found another's. Built like kvqemufix.so, without 32-bit development headers. */

typedef unsigned long kv_pthread_t;
extern int pthread_create(kv_pthread_t*, const void*, void* (*)(void*), void*);
extern int pthread_join(kv_pthread_t, void**);
extern kv_pthread_t pthread_self(void);
extern int pthread_kill(kv_pthread_t, int);
extern void (*signal(int, void (*)(int)))(int);
extern int printf(const char*, ...);
extern int usleep(unsigned int);
extern void exit(int);

#define KV_THREADS 4
#define KV_SIGUSR1 10

static void* descriptor(void) {
  void* self;
  __asm__ volatile("movl %%gs:0, %0" : "=r"(self));
  return self;
}

static void reload_gs(void) { __asm__ volatile("movw %%gs, %%ax\n\tmovw %%ax, %%gs" ::: "ax"); }

static volatile int started;
static volatile int all_started;
static volatile int signalled;
static void on_signal(int number) {
  (void)number;
  __atomic_add_fetch(&signalled, 1, __ATOMIC_SEQ_CST);
}

/* still_own: 1 when this thread, after a reload of %gs and a signal, finds the descriptor
 * it had at its start. */
static int still_own(const char* who, void* own) {
  reload_gs();
  void* after_reload = descriptor();
  pthread_kill(pthread_self(), KV_SIGUSR1);
  void* after_signal = descriptor();
  int same = after_reload == own && after_signal == own;
  printf("%s: own %p, after a reload %p, after a signal %p: %s\n", who, own, after_reload, after_signal,
         same ? "its own" : "ANOTHER THREAD'S");
  return same;
}

static void* thread_main(void* name) {
  void* own = descriptor();
  __atomic_add_fetch(&started, 1, __ATOMIC_SEQ_CST);
  while (!all_started) usleep(1000);
  return (void*)(long)still_own((const char*)name, own);
}

int main(void) {
  static const char* names[KV_THREADS] = {"thread 1", "thread 2", "thread 3", "thread 4"};
  signal(KV_SIGUSR1, on_signal);
  void* own = descriptor();
  kv_pthread_t threads[KV_THREADS];
  for (int i = 0; i < KV_THREADS; ++i) {
    pthread_create(&threads[i], 0, thread_main, (void*)names[i]);
    while (started <= i) usleep(1000);
  }
  int sound = still_own("main thread", own);
  all_started = 1;
  for (int i = 0; i < KV_THREADS; ++i) {
    void* result = 0;
    pthread_join(threads[i], &result);
    sound = sound && result != 0;
  }
  return sound && signalled == KV_THREADS + 1 ? 0 : 1;
}

void _start(void) { exit(main()); }
