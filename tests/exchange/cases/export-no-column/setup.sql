INSERT INTO 在庫データ (通し番号, 品番, 商品名, フォルダＩＤ) VALUES (1, 'G-1', 'x', 0)
INSERT INTO 在庫データ (通し番号, 品番, 商品名, フォルダＩＤ) VALUES (2, 'G-2', 'y', 0)
