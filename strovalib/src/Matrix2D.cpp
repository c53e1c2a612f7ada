/*
 * Stores a matrix as a vector of rows. Negative sizes count as 0, so 3 rows by -1 columns gives
 * three empty rows.
 */
#include <Strova/Matrix2D.h>

namespace Strova {

template <class T>
Matrix2D<T>::Matrix2D() = default;

template <class T>
Matrix2D<T>::Matrix2D(int rows, int columns)
    : elements(rows > 0 ? static_cast<std::size_t>(rows) : 0,
               std::vector<T>(columns > 0 ? static_cast<std::size_t>(columns) : 0, T()))
{}

template <class T>
void Matrix2D<T>::init(const T& value)
{
    for (std::vector<T>& row : elements)
        for (T& element : row)
            element = value;
}

// The member definitions live here, so another element type needs its own instantiation.
template class Matrix2D<double>;

} // namespace Strova
