/* The runtime of the checked build (../compiler/toolchain.mjs, check: true):
 * what clang's -fsanitize=address and the undefined-behaviour checks call,
 * in place of compiler-rt's runtime, which has no build for wasm32-wasi.
 * It keeps the shadow memory, owns the heap (malloc and its family, which
 * replace the C library's) and tells the page what it found, through the
 * imports of module "check" (findings.mjs turns them into a sentence).
 *
 * Memory (linked with --no-stack-first and --global-base=GLOBAL_BASE; a
 * program gets at most 256 MiB):
 *   [0, 4 MiB)            the shadow of the first 32 MiB: poisoned, so that
 *                         a null or wild pointer below 32 MiB is found
 *   [4 MiB, 32 MiB)       the shadow of [32 MiB, 256 MiB): a byte for 8
 *   [32 MiB, ...)         data, the stack (its pointer checked by calls.mjs),
 *                         the heap
 * The shadow byte of address a is at a >> 3, as clang emits it for wasm32.
 *
 * Where: calls.mjs stores, before each call in the lesson's own functions,
 * the call's address in the original program into check_pc, and before a
 * call of malloc and its family into check_site too; a block remembers the
 * check_site of its malloc (0: the C library's own) and the check_pc of its
 * free. The page maps those addresses to lines.
 *
 * Compiled at -O2 (the page compiles it once, into library.json), with
 * -fno-delete-null-pointer-checks: address 0 is memory here. */
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

typedef uintptr_t uptr;

#define IMPORT(name) __attribute__((import_module("check"), import_name(#name)))

/* A bad access or free; ends the program. begin and extent: the variable or
 * block it concerns (0 when none), name its name (NULL when unknown); site
 * and freed: the addresses of its malloc and free (0 when none). */
IMPORT(memory) __attribute__((noreturn)) void check_memory(const char *kind, uptr address, uptr size, int write,
    uptr begin, uptr extent, const char *name, uptr site, uptr freed);
/* Undefined behaviour at file:line (the lesson's, or the library's); ends the program. */
IMPORT(undefined) __attribute__((noreturn)) void check_undefined(const char *kind, const char *file, unsigned line,
    long long value, long long other, const char *type);
/* A signed overflow that wrapped; the program goes on. */
IMPORT(wrapped) void check_wrapped(const char *file, unsigned line, const char *type);
/* A block never freed, at a normal end. */
IMPORT(leak) void check_leak(uptr site, uptr size);
/* The stack ran out; ends the program. */
IMPORT(stack) __attribute__((noreturn)) void check_stack(void);

/* Written by the rewritten program (calls.mjs), exported by the link. */
uptr check_pc, check_site;

extern unsigned char __global_base, __data_end, __heap_base, __heap_end;

/* The kinds, by the names that findings.mjs gives each its sentence under. */
#define HEAP_OVERFLOW "heapOverflow"
#define STACK_OVERFLOW "stackOverflow"
#define GLOBAL_OVERFLOW "globalOverflow"
#define USE_AFTER_FREE "useAfterFree"
#define USE_AFTER_SCOPE "useAfterScope"
#define NULL_ACCESS "nullAccess"
#define WILD_ACCESS "wildAccess"
#define DOUBLE_FREE "doubleFree"
#define BAD_FREE "badFree"
#define DIVIDE_BY_ZERO "divideByZero"
#define DIVIDE_OVERFLOW "divideOverflow"
#define SHIFT "shift"
#define NULL_POINTER "nullPointer"
#define MISALIGNED "misaligned"
#define MISSING_RETURN "missingReturn"
#define UNREACHABLE "unreachable"
#define INVALID_VALUE "invalidValue"
#define VLA_BOUND "vlaBound"
#define INVALID_BUILTIN "invalidBuiltin"
#define POINTER_OVERFLOW "pointerOverflow"

#define SHADOW(a) ((uint8_t *)((uptr)(a) >> 3))
/* Shadow values beside 1..7 (the first k bytes of 8 addressable); the
 * stack's are clang's own (0xf1 left, 0xf2 middle, 0xf3 right redzone,
 * 0xf8 out of scope). */
enum { HEAP_REDZONE = 0xfa, FREED = 0xfd, GLOBAL_REDZONE = 0xf9, NOT_OURS = 0xfe,
       STACK_LEFT = 0xf1, STACK_MIDDLE = 0xf2, STACK_RIGHT = 0xf3, STACK_SCOPE = 0xf8 };
/* Below this address a pointer counts as null (a member or element of *NULL). */
enum { NULL_PAGE = 4096 };

static uptr round_up(uptr n, uptr to) { return (n + to - 1) & ~(to - 1); }

/* [begin, begin + size): begin a multiple of 8. */
static void poison(uptr begin, uptr size, uint8_t value) { memset(SHADOW(begin), value, size >> 3); }

static void unpoison(uptr begin, uptr size)
{
    memset(SHADOW(begin), 0, size >> 3);
    if (size & 7)
        *SHADOW(begin + size) = size & 7;
}

static int addressable(uptr a)
{
    int8_t s = (int8_t)*SHADOW(a);
    return s == 0 || (s > 0 && (int)(a & 7) < s);
}

/* ---- the heap: each block after a header that is its left redzone, with a
 * redzone on its right; memory is never reused, so that a freed block stays
 * poisoned to the end and every later use of it is found ---- */

struct block {
    uint32_t size, state;
    uptr site, freed;
    struct block *previous;   /* the block allocated before */
    uint32_t unused[3];
};                            /* 32 bytes */
enum { LIVE = 0x4c495645, DEAD = 0x44454144, ALIGNMENT = 16, RIGHT_REDZONE = 16,
       LARGEST = 1u << 30, ENOMEM_ = 48 };

static uptr heap_top, heap_end;
static struct block *last_block;

/* size bytes of fresh memory at a multiple of align, or 0. */
static uptr take(uptr size, uptr align)
{
    uptr at = round_up(heap_top, align);
    while (at + size > heap_end) {
        uptr pages = (at + size - heap_end + 65535) >> 16;
        uptr old = __builtin_wasm_memory_grow(0, pages);
        if (old == (uptr)-1)
            return 0;
        poison(old << 16, pages << 16, NOT_OURS);
        if (old << 16 != heap_end)        /* pages between were taken by the page's runtime */
            at = round_up(old << 16, align);
        heap_end = (old + pages) << 16;
    }
    heap_top = at + size;
    return at;
}

static void *allocate(size_t n, size_t align)
{
    if (n > LARGEST || align > 65536)
        return NULL;
    if (align < ALIGNMENT)
        align = ALIGNMENT;
    uptr lead = round_up(sizeof(struct block), align);
    uptr room = round_up(n ? n : 1, 8) + RIGHT_REDZONE;
    uptr start = take(lead + room, align);
    if (!start)
        return NULL;
    uptr user = start + lead;
    struct block *b = (struct block *)user - 1;
    *b = (struct block){.size = n, .state = LIVE, .site = check_site, .previous = last_block};
    check_site = 0;
    last_block = b;
    poison(start, lead + room, HEAP_REDZONE);
    unpoison(user, n);
    return (void *)user;
}

/* The block whose memory or redzones hold a, or NULL. */
static struct block *block_at(uptr a)
{
    for (struct block *b = last_block; b; b = b->previous)
        if (a >= (uptr)b && a < (uptr)(b + 1) + round_up(b->size ? b->size : 1, 8) + RIGHT_REDZONE)
            return b;
    return NULL;
}

void *malloc(size_t n) { return allocate(n, ALIGNMENT); }
void *aligned_alloc(size_t align, size_t n) { return allocate(n, align); }
void *memalign(size_t align, size_t n) { return allocate(n, align); }

int posix_memalign(void **out, size_t align, size_t n)
{
    void *p = allocate(n, align);
    if (!p)
        return ENOMEM_;
    *out = p;
    return 0;
}

void *calloc(size_t count, size_t size)
{
    if (size && count > SIZE_MAX / size)
        return NULL;
    void *p = malloc(count * size);
    if (p)
        memset(p, 0, count * size);
    return p;
}

static struct block *live_block(void *p)
{
    uptr a = (uptr)p;
    struct block *b = (struct block *)p - 1;
    int ours = a >= (uptr)&__heap_base + sizeof *b && a < heap_top && a % ALIGNMENT == 0
        && (b->state == LIVE || b->state == DEAD);
    if (!ours)
        check_memory(BAD_FREE, a, 0, 1, 0, 0, NULL, 0, 0);
    if (b->state == DEAD)
        check_memory(DOUBLE_FREE, a, 0, 1, a, b->size, NULL, b->site, b->freed);
    return b;
}

void free(void *p)
{
    if (!p)
        return;
    struct block *b = live_block(p);
    b->state = DEAD;
    b->freed = check_pc;
    poison((uptr)p, round_up(b->size ? b->size : 1, 8), FREED);
}

void *realloc(void *p, size_t n)
{
    if (!p)
        return malloc(n);
    struct block *b = live_block(p);
    uptr site = check_site;
    void *q = malloc(n);
    if (q) {
        ((struct block *)q - 1)->site = site ? site : b->site;
        memcpy(q, p, b->size < n ? b->size : n);
        free(p);
    }
    return q;
}

size_t malloc_usable_size(void *p) { return p ? ((struct block *)p - 1)->size : 0; }

/* The C library's own calls (atexit, locales): without them it would bring
 * its own malloc. */
void *__libc_malloc(size_t n) { return malloc(n); }
void *__libc_calloc(size_t count, size_t size) { return calloc(count, size); }
void __libc_free(void *p) { free(p); }

/* The blocks that the lesson allocated and never freed, the latest first. */
static void report_leaks(void)
{
    for (struct block *b = last_block; b; b = b->previous)
        if (b->state == LIVE && b->site)
            check_leak(b->site, b->size);
}

/* ---- AddressSanitizer's interface ---- */

int __asan_option_detect_stack_use_after_return = 0;
void __asan_version_mismatch_check_v8(void) {}

void __asan_init(void)
{
    static int done;
    if (done)
        return;
    done = 1;
    poison(0, (uptr)&__global_base, NOT_OURS);
    heap_top = round_up((uptr)&__heap_base, 8);
    heap_end = (uptr)&__heap_end;
    poison(heap_top, heap_end - heap_top, NOT_OURS);
    atexit(report_leaks);
}

/* clang's description of a global (8 words on wasm32). */
struct asan_global {
    uptr begin, size, size_with_redzone;
    const char *name, *module;
    uptr has_dynamic_init, location, odr_indicator;
};
enum { GLOBAL_LISTS = 64 };
static struct { struct asan_global *list; uptr count; } globals[GLOBAL_LISTS];
static int global_lists;

void __asan_register_globals(struct asan_global *list, uptr count)
{
    __asan_init();
    for (uptr i = 0; i < count; i++) {
        struct asan_global *g = &list[i];
        uptr end = round_up(g->begin + g->size, 8);
        if (g->size & 7)
            *SHADOW(g->begin + g->size) = g->size & 7;
        poison(end, g->begin + g->size_with_redzone - end, GLOBAL_REDZONE);
    }
    if (global_lists < GLOBAL_LISTS) {
        globals[global_lists].list = list;
        globals[global_lists++].count = count;
    }
}

void __asan_unregister_globals(struct asan_global *list, uptr count) { (void)list, (void)count; }
/* The order of dynamic initialisation is not checked. */
void __asan_before_dynamic_init(const char *module) { (void)module; }
void __asan_after_dynamic_init(void) {}

static struct asan_global *global_at(uptr a)
{
    for (int l = 0; l < global_lists; l++)
        for (uptr i = 0; i < globals[l].count; i++) {
            struct asan_global *g = &globals[l].list[i];
            if (a >= g->begin && a < g->begin + g->size_with_redzone)
                return g;
        }
    return NULL;
}

/* A stack variable near a: an instrumented frame starts, 32-aligned below
 * its variables, with a magic word and the address of its description
 * ("2 32 80 9 pole:11 ..." : count, then offset, size, name's length and
 * name:line of each). The variable nearest to a, its name copied into name. */
struct variable { uptr begin, size; };
static int stack_variable(uptr a, char *name, size_t room, struct variable *found)
{
    enum { MAGIC = 0x41B58AB3, FRAME_SEARCH = 1 << 20 };
    for (uptr f = a & ~(uptr)31; f > (uptr)&__data_end && a - f < FRAME_SEARCH; f -= 32) {
        uint32_t *w = (uint32_t *)f;
        if (w[0] != MAGIC || *SHADOW(f) != STACK_LEFT)
            continue;
        char *d = (char *)w[1], *end;
        long count = strtol(d, &end, 10);
        long best = -1, best_distance = 0;
        const char *best_name = NULL;
        for (long i = 0; i < count; i++) {
            long offset = strtol(end, &end, 10), size = strtol(end, &end, 10), length = strtol(end, &end, 10);
            const char *text = end + 1;
            end = (char *)text + length;
            long at = (long)(a - f);
            long distance = at < offset ? offset - at : at >= offset + size ? at - (offset + size) + 1 : 0;
            if (best < 0 || distance < best_distance) {
                best = i, best_distance = distance, best_name = text;
                found->begin = f + offset, found->size = size;
            }
        }
        if (!best_name)
            return 0;
        size_t k = 0;
        while (k + 1 < room && best_name[k] != ':' && best_name[k] != ' ')
            name[k] = best_name[k], k++;
        name[k] = 0;
        return 1;
    }
    return 0;
}

__attribute__((noreturn)) static void bad_access(uptr a, uptr size, int write)
{
    static char name[64];
    uptr bad = a;
    while (bad < a + size && addressable(bad))
        bad++;
    uint8_t s = *SHADOW(bad);
    if (s < 8)                        /* a granule's tail: the redzone after it says */
        s = *SHADOW(bad + 8);
    if (a < NULL_PAGE)
        check_memory(NULL_ACCESS, a, size, write, 0, 0, NULL, 0, 0);
    struct block *b;
    struct asan_global *g;
    struct variable v = {0, 0};
    switch (s) {
    case HEAP_REDZONE:
    case FREED:
        b = block_at(bad);
        if (!b)
            break;
        check_memory(s == FREED ? USE_AFTER_FREE : HEAP_OVERFLOW, a, size, write, (uptr)(b + 1), b->size,
            NULL, b->site, b->freed);
    case GLOBAL_REDZONE:
        g = global_at(bad);
        if (!g)
            break;
        check_memory(GLOBAL_OVERFLOW, a, size, write, g->begin, g->size, g->name, 0, 0);
    case STACK_LEFT: case STACK_MIDDLE: case STACK_RIGHT: case STACK_SCOPE:
        if (!stack_variable(bad, name, sizeof name, &v))
            break;
        check_memory(s == STACK_SCOPE ? USE_AFTER_SCOPE : STACK_OVERFLOW, a, size, write, v.begin, v.size,
            name, 0, 0);
    default:
        break;
    }
    check_memory(WILD_ACCESS, a, size, write, 0, 0, NULL, 0, 0);
}

#define REPORT(size) \
    void __asan_report_load##size(uptr a) { bad_access(a, size, 0); } \
    void __asan_report_store##size(uptr a) { bad_access(a, size, 1); }
REPORT(1) REPORT(2) REPORT(4) REPORT(8) REPORT(16)
void __asan_report_load_n(uptr a, uptr size) { bad_access(a, size, 0); }
void __asan_report_store_n(uptr a, uptr size) { bad_access(a, size, 1); }

static void check_range(uptr a, uptr size, int write)
{
    for (uptr i = 0; i < size; i++)
        if (!addressable(a + i))
            bad_access(a + i, 1, write);
}

void *__asan_memcpy(void *to, const void *from, uptr n)
{
    check_range((uptr)from, n, 0);
    check_range((uptr)to, n, 1);
    return memcpy(to, from, n);
}

void *__asan_memmove(void *to, const void *from, uptr n)
{
    check_range((uptr)from, n, 0);
    check_range((uptr)to, n, 1);
    return memmove(to, from, n);
}

void *__asan_memset(void *to, int c, uptr n)
{
    check_range((uptr)to, n, 1);
    return memset(to, c, n);
}

/* Before a call that does not return (exit, a throw): the frames below
 * are left without unpoisoning their redzones. */
void __asan_handle_no_return(void)
{
    char here;
    uptr low = round_up((uptr)&__data_end, 8);
    unpoison(low, ((uptr)&here & ~(uptr)7) - low);
}

/* Large frames set their shadow through these. */
#define SET_SHADOW(v) void __asan_set_shadow_##v(uptr shadow, uptr n) { memset((void *)shadow, 0x##v, n); }
SET_SHADOW(00) SET_SHADOW(f1) SET_SHADOW(f2) SET_SHADOW(f3) SET_SHADOW(f5) SET_SHADOW(f8)

/* The stack pointer went below the stack (calls.mjs checks every change of it). */
__attribute__((noreturn)) void check_stack_exhausted(void) { check_stack(); }

/* ---- the undefined-behaviour checks' handlers (compiler-rt's signatures;
 * the _abort forms for the checks that end the program) ---- */

struct location { const char *file; uint32_t line, column; };
struct type { uint16_t kind, info; char name[]; };
struct overflow_data { struct location at; struct type *type; };
struct shift_data { struct location at; struct type *left, *right; };
struct mismatch_data { struct location at; struct type *type; unsigned char log_alignment, check_kind; };
struct place_data { struct location at; };
struct value_data { struct location at; struct type *type; };
struct builtin_data { struct location at; unsigned char kind; };

/* An integer handed to a handler: in the word itself where it fits. */
static long long integer(const struct type *t, uptr v)
{
    unsigned bits = 1u << (t->info >> 1);
    int is_signed = t->info & 1;
    if (bits > 32)
        return is_signed ? *(long long *)v : (long long)*(unsigned long long *)v;
    if (bits == 32)
        return is_signed ? (long long)(int32_t)v : (long long)(uint32_t)v;
    return is_signed ? (long long)((int64_t)((uint64_t)v << (64 - bits)) >> (64 - bits)) : (long long)v;
}

static unsigned bits_of(const struct type *t) { return 1u << (t->info >> 1); }

#define UB(kind, data, value, other, type) \
    check_undefined(kind, (data)->at.file, (data)->at.line, value, other, type)

__attribute__((noreturn)) static void divrem(struct overflow_data *d, uptr left, uptr right)
{
    if (d->type->kind == 0 && integer(d->type, right) == 0)
        UB(DIVIDE_BY_ZERO, d, integer(d->type, left), 0, d->type->name);
    UB(DIVIDE_OVERFLOW, d, d->type->kind == 0 ? integer(d->type, left) : 0, 0, d->type->name);
}
void __ubsan_handle_divrem_overflow_abort(struct overflow_data *d, uptr l, uptr r) { divrem(d, l, r); }
void __ubsan_handle_divrem_overflow(struct overflow_data *d, uptr l, uptr r) { divrem(d, l, r); }

void __ubsan_handle_shift_out_of_bounds_abort(struct shift_data *d, uptr left, uptr right)
{
    (void)left;
    UB(SHIFT, d, integer(d->right, right), bits_of(d->left), d->left->name);
}

void __ubsan_handle_type_mismatch_v1_abort(struct mismatch_data *d, uptr pointer)
{
    if (!pointer)
        UB(NULL_POINTER, d, d->check_kind, 0, d->type->name);
    UB(MISALIGNED, d, pointer, 1u << d->log_alignment, d->type->name);
}

/* The signed overflows: the program goes on with the wrapped value. */
static void wrapped(struct overflow_data *d) { check_wrapped(d->at.file, d->at.line, d->type->name); }
void __ubsan_handle_add_overflow(struct overflow_data *d, uptr a, uptr b) { (void)a, (void)b; wrapped(d); }
void __ubsan_handle_sub_overflow(struct overflow_data *d, uptr a, uptr b) { (void)a, (void)b; wrapped(d); }
void __ubsan_handle_mul_overflow(struct overflow_data *d, uptr a, uptr b) { (void)a, (void)b; wrapped(d); }
void __ubsan_handle_negate_overflow(struct overflow_data *d, uptr a) { (void)a; wrapped(d); }

void __ubsan_handle_missing_return(struct place_data *d) { UB(MISSING_RETURN, d, 0, 0, NULL); }
void __ubsan_handle_builtin_unreachable(struct place_data *d) { UB(UNREACHABLE, d, 0, 0, NULL); }

void __ubsan_handle_load_invalid_value_abort(struct value_data *d, uptr v)
{
    (void)v;
    UB(INVALID_VALUE, d, 0, 0, d->type->name);
}

void __ubsan_handle_vla_bound_not_positive_abort(struct value_data *d, uptr bound)
{
    UB(VLA_BOUND, d, integer(d->type, bound), 0, NULL);
}

void __ubsan_handle_invalid_builtin_abort(struct builtin_data *d) { UB(INVALID_BUILTIN, d, d->kind, 0, NULL); }

void __ubsan_handle_pointer_overflow_abort(struct place_data *d, uptr base, uptr result)
{
    UB(POINTER_OVERFLOW, d, base, result, NULL);
}
