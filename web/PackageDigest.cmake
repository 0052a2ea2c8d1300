# cmake -DDATA=path/leapling.data -P PackageDigest.cmake: writes DATA.sha256 as "HASH SIZE".
file(SHA256 "${DATA}" digest)
file(SIZE "${DATA}" size)
file(WRITE "${DATA}.sha256" "${digest} ${size}\n")
