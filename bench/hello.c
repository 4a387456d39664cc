/* Baseline: a C program that prints one line. */
#include <stdio.h>

int main(void)
{
    printf("Hello\n");
    return 0;
}
