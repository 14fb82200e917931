// Tells ThreadSanitizer about the hand-offs of an uninstrumented Qt.
//
// Debian's Qt is not built with -fsanitize=thread, so TSan cannot see the
// ordering that QMutex, QReadWriteLock, QWaitCondition, QSemaphore and queued
// signal/slot delivery give: they run inside libQt5Core, through futexes and
// posted events, and every access made under them looks like a race. This
// library, preloaded into a TSan-built test, wraps the exported Qt functions
// that project code calls, forwards to the real ones (looked up by version
// with dlvsym) and annotates: a release before a lock is given up or work is
// handed to another thread, an acquire once a lock is held or handed work
// runs.
//
// libQt5Core binds its own calls internally, so only calls that come from
// outside it (project code, other Qt libraries) pass through here; that is
// where the false reports came from. Queued work is keyed on one address:
// whatever was written before any signal, post or queued invoke is ordered
// before any queued call that runs later. That is coarser than Qt's real
// ordering, so a race hidden behind an unrelated queued call goes unseen;
// mutexes, read-write locks, wait conditions and semaphores are keyed on
// their own address and stay exact.
//
// Built only when TESSARA_SANITIZE is "thread", and then linked into every
// program ahead of Qt, so that its definitions come first in the dynamic
// linker's search, as a preloaded library's would (without preloading it
// into the shells and daemons a test starts).

#include <QObject>
#include <QThread>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

extern "C" {
void __tsan_acquire(void* addr);
void __tsan_release(void* addr);
}

namespace {

// The one address that queued work is ordered through.
char queuedWork;

void* realSymbol(const char* name)
{
    void* symbol = dlvsym(RTLD_NEXT, name, "Qt_5");
    if (!symbol) {
        std::fprintf(stderr, "tsan_qt_shim: no Qt_5 symbol %s\n", name);
        std::abort();
    }
    return symbol;
}

template <typename F>
F real(const char* name, F& cache)
{
    // Concurrent first look-ups all store the same value.
    F fn = __atomic_load_n(&cache, __ATOMIC_ACQUIRE);
    if (!fn) {
        fn = reinterpret_cast<F>(realSymbol(name));
        __atomic_store_n(&cache, fn, __ATOMIC_RELEASE);
    }
    return fn;
}

// Every event Qt delivers passes QCoreApplication::notifyInternal2, which
// first runs the callbacks registered for EventNotifyCallback; each event
// acquires there what was released when work was queued. (Its type cannot be
// read before that: Qt wrote it, unseen, on the posting thread.)
bool eventDelivered(void**)
{
    __tsan_acquire(&queuedWork);
    return false;  // Qt goes on delivering it
}

__attribute__((constructor)) void watchEventDelivery()
{
    // Useless unless this library comes before Qt in the search order: the
    // first QMutex::lock found must be this library's.
    Dl_info first {}, self {};
    if (!dladdr(dlsym(RTLD_DEFAULT, "_ZN6QMutex4lockEv"), &first)
        || !dladdr(reinterpret_cast<void*>(&realSymbol), &self) || first.dli_fbase != self.dli_fbase) {
        std::fprintf(stderr, "tsan_qt_shim: linked after Qt, so Qt's functions are not wrapped\n");
        std::abort();
    }

    using Register = bool (*)(int, bool (*)(void**));
    auto reg = reinterpret_cast<Register>(
        dlvsym(RTLD_DEFAULT, "_ZN9QInternal16registerCallbackENS_8CallbackEPFbPPvE", "Qt_5"));
    if (!reg || !reg(0 /* QInternal::EventNotifyCallback */, eventDelivered)) {
        std::fprintf(stderr, "tsan_qt_shim: cannot watch Qt's event delivery\n");
        std::abort();
    }
}

// The slot of a blocking queued call, wrapped so that what it did is released
// once it returns: the caller wakes on a semaphore inside Qt, which TSan
// does not see, and acquires after the call.
class ReleasingSlot : public QtPrivate::QSlotObjectBase
{
public:
    explicit ReleasingSlot(QtPrivate::QSlotObjectBase* inner) : QSlotObjectBase(&impl), inner(inner) {}

private:
    static void impl(int which, QSlotObjectBase* self, QObject* receiver, void** args, bool* ret)
    {
        auto* me = static_cast<ReleasingSlot*>(self);
        switch (which) {
        case Destroy:
            me->inner->destroyIfLastRef();
            delete me;
            break;
        case Call:
            me->inner->call(receiver, args);
            __tsan_release(&queuedWork);
            break;
        case Compare:
            *ret = false;
            break;
        }
    }

    QtPrivate::QSlotObjectBase* inner;
};

}  // namespace

// Each wrapper keeps the real function's mangled name and its arguments with
// the object as the first one.
#define TESSARA_REAL(name, ...) \
    using Fn = __VA_ARGS__; \
    static Fn cache = nullptr; \
    const Fn fn = real(#name, cache)

extern "C" {

// ---- QMutex and QBasicMutex ------------------------------------------------

void _ZN6QMutex4lockEv(void* m)
{
    TESSARA_REAL(_ZN6QMutex4lockEv, void (*)(void*));
    fn(m);
    __tsan_acquire(m);
}

bool _ZN6QMutex7tryLockEi(void* m, int timeout)
{
    TESSARA_REAL(_ZN6QMutex7tryLockEi, bool (*)(void*, int));
    const bool locked = fn(m, timeout);
    if (locked)
        __tsan_acquire(m);
    return locked;
}

void _ZN6QMutex6unlockEv(void* m)
{
    TESSARA_REAL(_ZN6QMutex6unlockEv, void (*)(void*));
    __tsan_release(m);
    fn(m);
}

void _ZN11QBasicMutex12lockInternalEv(void* m)
{
    TESSARA_REAL(_ZN11QBasicMutex12lockInternalEv, void (*)(void*));
    fn(m);
    __tsan_acquire(m);
}

bool _ZN11QBasicMutex12lockInternalEi(void* m, int timeout)
{
    TESSARA_REAL(_ZN11QBasicMutex12lockInternalEi, bool (*)(void*, int));
    const bool locked = fn(m, timeout);
    if (locked)
        __tsan_acquire(m);
    return locked;
}

void _ZN11QBasicMutex14unlockInternalEv(void* m)
{
    TESSARA_REAL(_ZN11QBasicMutex14unlockInternalEv, void (*)(void*));
    __tsan_release(m);
    fn(m);
}

// ---- QReadWriteLock --------------------------------------------------------

void _ZN14QReadWriteLock11lockForReadEv(void* l)
{
    TESSARA_REAL(_ZN14QReadWriteLock11lockForReadEv, void (*)(void*));
    fn(l);
    __tsan_acquire(l);
}

void _ZN14QReadWriteLock12lockForWriteEv(void* l)
{
    TESSARA_REAL(_ZN14QReadWriteLock12lockForWriteEv, void (*)(void*));
    fn(l);
    __tsan_acquire(l);
}

bool _ZN14QReadWriteLock14tryLockForReadEv(void* l)
{
    TESSARA_REAL(_ZN14QReadWriteLock14tryLockForReadEv, bool (*)(void*));
    const bool locked = fn(l);
    if (locked)
        __tsan_acquire(l);
    return locked;
}

bool _ZN14QReadWriteLock14tryLockForReadEi(void* l, int timeout)
{
    TESSARA_REAL(_ZN14QReadWriteLock14tryLockForReadEi, bool (*)(void*, int));
    const bool locked = fn(l, timeout);
    if (locked)
        __tsan_acquire(l);
    return locked;
}

bool _ZN14QReadWriteLock15tryLockForWriteEv(void* l)
{
    TESSARA_REAL(_ZN14QReadWriteLock15tryLockForWriteEv, bool (*)(void*));
    const bool locked = fn(l);
    if (locked)
        __tsan_acquire(l);
    return locked;
}

bool _ZN14QReadWriteLock15tryLockForWriteEi(void* l, int timeout)
{
    TESSARA_REAL(_ZN14QReadWriteLock15tryLockForWriteEi, bool (*)(void*, int));
    const bool locked = fn(l, timeout);
    if (locked)
        __tsan_acquire(l);
    return locked;
}

void _ZN14QReadWriteLock6unlockEv(void* l)
{
    TESSARA_REAL(_ZN14QReadWriteLock6unlockEv, void (*)(void*));
    __tsan_release(l);
    fn(l);
}

// ---- QWaitCondition: the lock is given up and taken again inside ---------
// QDeadlineTimer travels as two integer registers (trivially copyable, 16
// bytes), so it is passed on as two words.

void _ZN14QWaitCondition7wakeOneEv(void* c)
{
    TESSARA_REAL(_ZN14QWaitCondition7wakeOneEv, void (*)(void*));
    __tsan_release(c);
    fn(c);
}

void _ZN14QWaitCondition7wakeAllEv(void* c)
{
    TESSARA_REAL(_ZN14QWaitCondition7wakeAllEv, void (*)(void*));
    __tsan_release(c);
    fn(c);
}

bool _ZN14QWaitCondition4waitEP6QMutexm(void* c, void* m, unsigned long time)
{
    TESSARA_REAL(_ZN14QWaitCondition4waitEP6QMutexm, bool (*)(void*, void*, unsigned long));
    __tsan_release(m);
    const bool woken = fn(c, m, time);
    __tsan_acquire(m);
    __tsan_acquire(c);
    return woken;
}

bool _ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer(void* c, void* m, long long t1, long long t2)
{
    TESSARA_REAL(_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer, bool (*)(void*, void*, long long, long long));
    __tsan_release(m);
    const bool woken = fn(c, m, t1, t2);
    __tsan_acquire(m);
    __tsan_acquire(c);
    return woken;
}

bool _ZN14QWaitCondition4waitEP14QReadWriteLockm(void* c, void* l, unsigned long time)
{
    TESSARA_REAL(_ZN14QWaitCondition4waitEP14QReadWriteLockm, bool (*)(void*, void*, unsigned long));
    __tsan_release(l);
    const bool woken = fn(c, l, time);
    __tsan_acquire(l);
    __tsan_acquire(c);
    return woken;
}

bool _ZN14QWaitCondition4waitEP14QReadWriteLock14QDeadlineTimer(void* c, void* l, long long t1, long long t2)
{
    TESSARA_REAL(_ZN14QWaitCondition4waitEP14QReadWriteLock14QDeadlineTimer, bool (*)(void*, void*, long long, long long));
    __tsan_release(l);
    const bool woken = fn(c, l, t1, t2);
    __tsan_acquire(l);
    __tsan_acquire(c);
    return woken;
}

// ---- QSemaphore ------------------------------------------------------------

void _ZN10QSemaphore7releaseEi(void* s, int n)
{
    TESSARA_REAL(_ZN10QSemaphore7releaseEi, void (*)(void*, int));
    __tsan_release(s);
    fn(s, n);
}

void _ZN10QSemaphore7acquireEi(void* s, int n)
{
    TESSARA_REAL(_ZN10QSemaphore7acquireEi, void (*)(void*, int));
    fn(s, n);
    __tsan_acquire(s);
}

bool _ZN10QSemaphore10tryAcquireEi(void* s, int n)
{
    TESSARA_REAL(_ZN10QSemaphore10tryAcquireEi, bool (*)(void*, int));
    const bool got = fn(s, n);
    if (got)
        __tsan_acquire(s);
    return got;
}

bool _ZN10QSemaphore10tryAcquireEii(void* s, int n, int timeout)
{
    TESSARA_REAL(_ZN10QSemaphore10tryAcquireEii, bool (*)(void*, int, int));
    const bool got = fn(s, n, timeout);
    if (got)
        __tsan_acquire(s);
    return got;
}

// ---- Queued work: posted events, signals, queued invokes -------------------

void _ZN16QCoreApplication9postEventEP7QObjectP6QEventi(void* receiver, void* event, int priority)
{
    TESSARA_REAL(_ZN16QCoreApplication9postEventEP7QObjectP6QEventi, void (*)(void*, void*, int));
    __tsan_release(&queuedWork);
    fn(receiver, event, priority);
}

void _ZN11QMetaObject8activateEP7QObjectPKS_iPPv(void* sender, const void* meta, int index, void** args)
{
    TESSARA_REAL(_ZN11QMetaObject8activateEP7QObjectPKS_iPPv, void (*)(void*, const void*, int, void**));
    __tsan_release(&queuedWork);
    fn(sender, meta, index, args);
}

void _ZN11QMetaObject8activateEP7QObjectiPPv(void* sender, int index, void** args)
{
    TESSARA_REAL(_ZN11QMetaObject8activateEP7QObjectiPPv, void (*)(void*, int, void**));
    __tsan_release(&queuedWork);
    fn(sender, index, args);
}

void _ZN11QMetaObject8activateEP7QObjectiiPPv(void* sender, int offset, int index, void** args)
{
    TESSARA_REAL(_ZN11QMetaObject8activateEP7QObjectiiPPv, void (*)(void*, int, int, void**));
    __tsan_release(&queuedWork);
    fn(sender, offset, index, args);
}

bool _ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv(
    void* object, void* slot, int type, void* ret)
{
    TESSARA_REAL(_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv, bool (*)(void*, void*, int, void*));
    if (type == Qt::BlockingQueuedConnection)
        slot = new ReleasingSlot(static_cast<QtPrivate::QSlotObjectBase*>(slot));
    __tsan_release(&queuedWork);
    const bool done = fn(object, slot, type, ret);
    __tsan_acquire(&queuedWork);  // a blocking queued call has run by now
    return done;
}

void _ZN7QObject11deleteLaterEv(void* object)
{
    TESSARA_REAL(_ZN7QObject11deleteLaterEv, void (*)(void*));
    __tsan_release(&queuedWork);
    fn(object);
}

// The string-named invoke: QGenericArgument and QGenericReturnArgument are
// two pointers, passed by value. A blocking call into another thread is made
// as a blocking functor call (see ReleasingSlot) that invokes the method
// directly there, with the same arguments and return slot.
struct GenericArgument {
    const void* data;
    const char* name;
};

bool _ZN11QMetaObject12invokeMethodEP7QObjectPKcN2Qt14ConnectionTypeE22QGenericReturnArgument16QGenericArgumentS7_S7_S7_S7_S7_S7_S7_S7_S7_(
    void* object, const char* member, int type, GenericArgument ret, GenericArgument a0, GenericArgument a1,
    GenericArgument a2, GenericArgument a3, GenericArgument a4, GenericArgument a5, GenericArgument a6,
    GenericArgument a7, GenericArgument a8, GenericArgument a9)
{
    TESSARA_REAL(_ZN11QMetaObject12invokeMethodEP7QObjectPKcN2Qt14ConnectionTypeE22QGenericReturnArgument16QGenericArgumentS7_S7_S7_S7_S7_S7_S7_S7_S7_,
                 bool (*)(void*, const char*, int, GenericArgument, GenericArgument, GenericArgument, GenericArgument,
                          GenericArgument, GenericArgument, GenericArgument, GenericArgument, GenericArgument,
                          GenericArgument, GenericArgument));
    auto* target = static_cast<QObject*>(object);
    if (type != Qt::BlockingQueuedConnection || !target || target->thread() == QThread::currentThread()) {
        __tsan_release(&queuedWork);
        const bool done = fn(object, member, type, ret, a0, a1, a2, a3, a4, a5, a6, a7, a8, a9);
        __tsan_acquire(&queuedWork);
        return done;
    }
    bool done = false;
    auto direct = [&] {
        done = fn(object, member, Qt::DirectConnection, ret, a0, a1, a2, a3, a4, a5, a6, a7, a8, a9);
    };
    using Slot = QtPrivate::QFunctorSlotObject<decltype(direct), 0, QtPrivate::List<>, void>;
    if (!_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv(
            object, new Slot(std::move(direct)), Qt::BlockingQueuedConnection, nullptr))
        return false;
    return done;
}

}  // extern "C"
