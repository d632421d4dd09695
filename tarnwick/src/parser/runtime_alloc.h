/* The allocation functions the tree-sitter runtime is compiled to call (in place of malloc,
   calloc, realloc and free): they throw std::bad_alloc when memory runs out, where the
   runtime's own would end the program. Plain C, for the runtime's sources. */
#ifndef TARNWICK_PARSER_RUNTIME_ALLOC_H_
#define TARNWICK_PARSER_RUNTIME_ALLOC_H_

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

void* tarnwick_runtime_malloc(size_t size);
void* tarnwick_runtime_calloc(size_t count, size_t size);
void* tarnwick_runtime_realloc(void* block, size_t size);
void tarnwick_runtime_free(void* block);

#ifdef __cplusplus
}
#endif

#endif
