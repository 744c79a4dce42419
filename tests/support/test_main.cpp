// The main of every GoogleTest of the suite: GoogleTest's own, except that a
// run that selects no test fails. A test generated for a program, or one run
// with a filter, that matches nothing would otherwise report a pass having
// checked nothing.
#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (GTEST_FLAG_GET(list_tests)) return result;
    if (testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::fprintf(stderr, "%s: no test case ran (a filter or a list that matches nothing)\n", argv[0]);
        return 1;
    }
    return result;
}
