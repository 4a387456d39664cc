/* Baseline: the towers of Hanoi in plain C, the same lines as diskmover. */
#include <stdio.h>

void move(int height, int from, int to, int spare)
{
    if (height <= 0)
        return;
    move(height - 1, from, spare, to);
    printf("Prenes disk z %d na %d \n", from, to);
    move(height - 1, spare, to, from);
}

int main(void)
{
    int count = 0;
    printf("=== C05b ===\n\n");
    printf("Hanojske veze \n\n");
    do {
        printf("Zadejte pocet disku (od 2 do 15) = ");
        if (scanf("%d", &count) != 1)
            return 1;
    } while (count < 2 || count > 15);
    move(count, 1, 2, 3);
    printf("\n");
    return 0;
}
